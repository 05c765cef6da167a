#pragma once

#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "src/meta/AdsTypes.h"

namespace sb::Ads {

// The development stand-in for a video advertisement: a screen that fills a gauge over `duration`
// seconds of unscaled time (a paused game keeps it running), then offers its finish button; it may
// be skipped when `canSkip`.
class UIFakeVideoAd : public Component {
    SB_OBJECT(UIFakeVideoAd, Component)
public:
    float duration = 5;
    bool canSkip = false;
    Ref<SceneObject> finishButton;
    Ref<Image> gaugeImage;        // optional: fills as the video plays
    Ref<TextGraphic> secondsLeft; // optional: whole seconds until the end, counting down
    Ref<SceneObject> skipButton;  // optional: offered only when canSkip, and until the end

    void Show(AdCallback callback);
    void Finish();
    void Skip();

    // The gauge's fill, 0 to 1, as last laid out.
    float GaugeRatio() const { return gaugeRatio; }
    bool HasCallback() const { return static_cast<bool>(callback); }

    void Reflect(Reflector& r) override;

protected:
    void Update() override;

private:
    void Close(AdResult result);
    void Refresh();

    AdCallback callback;
    float startTime = 0;
    float gaugeRatio = 0;
};

} // namespace sb::Ads
