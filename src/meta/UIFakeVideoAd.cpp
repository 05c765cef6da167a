#include "src/meta/UIFakeVideoAd.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sb::Ads {

void UIFakeVideoAd::Show(AdCallback cb) {
    Owner().SetActive(true);
    callback = std::move(cb);
    startTime = static_cast<float>(Time().UnscaledTime());
    gaugeRatio = 0;
    if (finishButton)
        finishButton->SetActive(false);
    Refresh();
}

void UIFakeVideoAd::Refresh() {
    const float elapsed = static_cast<float>(Time().UnscaledTime()) - startTime;
    // A zero or negative duration is over at once rather than dividing by it.
    const float r = duration > 0 ? elapsed / duration : 1.0f;
    gaugeRatio = std::clamp(r, 0.0f, 1.0f);
    if (finishButton)
        finishButton->SetActive(r >= 1);
    if (Image* gauge = gaugeImage.Get())
        gauge->SetFillAmount(gaugeRatio);
    if (TextGraphic* label = secondsLeft.Get()) {
        // Rounded up, so it reads the whole duration at the start and 1 in the last second.
        const int left = r >= 1 ? 0 : static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed)));
        const std::string text = std::to_string(left);
        if (label->Text() != text)
            label->SetText(text);
    }
    if (SceneObject* skip = skipButton.Get())
        skip->SetActive(canSkip && r < 1);
}

void UIFakeVideoAd::Update() {
    Refresh();
}

void UIFakeVideoAd::Close(AdResult result) {
    // Taken first: the callback may show this screen again.
    AdCallback cb = std::move(callback);
    callback = nullptr;
    Owner().SetActive(false);
    if (cb)
        cb(result);
}

void UIFakeVideoAd::Finish() {
    Close(AdResult::Finished);
}

void UIFakeVideoAd::Skip() {
    if (!canSkip)
        return;
    Close(AdResult::Skipped);
}

void UIFakeVideoAd::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("duration", duration);
    r.Field("canSkip", canSkip);
    r.Field("finishButton", finishButton);
    r.Field("gaugeImage", gaugeImage);
    r.Field("secondsLeft", secondsLeft);
    r.Field("skipButton", skipButton);
    r.State("startTime", startTime);
    r.State("gaugeRatio", gaugeRatio);
}

} // namespace sb::Ads
