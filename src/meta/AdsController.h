#pragma once

#include "engine/base/Reflect.h"
#include "src/meta/IAdsProvider.h"

namespace sb::Ads {

// The toolkit's provider-based ad layer. The game's own offers go through the publisher SDK; this
// layer serves the development screens and any provider a build plugs in.
class AdsController : public Component {
    SB_OBJECT(AdsController, Component)
public:
    Ref<IAdsProvider> provider;

    void ShowVideoAd(AdCallback callback);
    void ShowRewardedAd(AdCallback callback);
    bool RewardedVideoReady();
    bool BannerReady();
    void ShowBanner();
    void HideBanner();

    void Reflect(Reflector& r) override;
};

} // namespace sb::Ads
