#pragma once

#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "src/meta/AdsController.h"

namespace sb {

// Shows the local publisher SDK's advertisements on the fake video screens of the ad layer, so a
// desktop player sees (and may skip) the videos the game asks for. Where no screen is ready the SDK
// answers from its settings, as it does headless.
class LocalSdkAdsPresenter : public Component {
    SB_OBJECT(LocalSdkAdsPresenter, Component)
public:
    Ref<Ads::AdsController> ads;

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool installed = false;
};

} // namespace sb
