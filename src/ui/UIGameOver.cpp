/*
 * Runs the game over menu, with its timed offer to continue after a rewarded video and its way out
 * through an interstitial. Show fills the counters and starts the offer's time; RefreshOffer works
 * out from that time, on each call, whether to show the continue button or the retry button.
 * Continue and Retry hand control to the publisher SDK and finish in callbacks, which look up the
 * game's state again when they run.
 */
#include "src/ui/UIGameOver.h"

#include "engine/scene/SceneObject.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"

namespace sb {

namespace {
bool VideoAvailable(const Scene* scene) {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(scene);
    return sdk && sdk->IsRewardedVideoAvailable(false);
}
void SetShown(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.Get())
        obj->SetActive(shown);
}
} // namespace

void UIGameOver::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("scoreCounter", scoreCounter);
    r.Field("levelCounter", levelCounter);
    r.Field("continueBtn", continueBtn);
    r.Field("continueGauge", continueGauge);
    r.Field("continueBallCount", continueBallCount);
    r.Field("continueTimer", continueTimer);
    r.Field("retryButton", retryButton);
    r.State("showTime", showTime);
}

CoreController* UIGameOver::Core() const {
    return appController ? appController->coreGame.Get() : nullptr;
}

void UIGameOver::Show() {
    UIMenu::Show();
    leaving_ = false;
    CoreController* core = Core();
    if (UI::UIIncrementableCounter* c = scoreCounter.Get()) {
        c->Init(0);
        c->SetTargetValue(core ? core->Score() : 0);
    }
    // Shown one above the player level, so level 0 reads as 1, which is also the value without an
    // app controller.
    if (UI::UIIncrementableCounter* c = levelCounter.Get())
        c->Init(appController ? appController->GetPlayerLevel() + 1 : 1);
    SetShown(continueBtn, core && core->CanContinue() && VideoAvailable(GetScene()));
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->OnRewardedVideoButtonShown(ContinuePlacement);
    if (UI::UIIncrementableCounter* c = continueBallCount.Get())
        c->Init(core && core->coreDef ? core->coreDef->continueBallCount : 0);
    showTime = Now();
}

void UIGameOver::RefreshOffer() {
    CoreController* core = Core();
    const float duration = core && core->coreDef ? core->coreDef->continueDuration : 0;
    const float elapsed = Now() - showTime;
    // A missing or zero duration gives 2, which counts as expired below, so the retry button
    // appears at once and nothing is divided by zero.
    const float a = duration > 0 ? elapsed / duration : 2;
    if (a > 1 || !core || !core->CanContinue() || !VideoAvailable(GetScene())) {
        SetShown(continueBtn, false);
        SetShown(retryButton, true);
        return;
    }
    SetShown(continueBtn, true);
    if (Image* gauge = continueGauge.Get())
        gauge->SetFillAmount(a);
    // The added 1 makes the truncated number end on 1 rather than 0: with a duration of 5, 1.2 s
    // elapsed gives 4.8 and shows 4, and 4.5 s gives 1.5 and shows 1.
    if (UI::UIIncrementableCounter* c = continueTimer.Get())
        c->Init(static_cast<std::int64_t>(duration - elapsed + 1));
    SetShown(retryButton, false);
}

void UIGameOver::Continue() {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    CoreController* core = Core();
    // A second tap once the second chance is taken (or spent) asks for no second video.
    if (!sdk || !core || !core->CanContinue())
        return;
    // The callback holds this Ref and tests it before use, as the menu may be gone when the
    // video's answer arrives.
    Ref<UIGameOver> self(this);
    sdk->ShowRewardedVideo(
        [self](bool success) {
            // A second tap, or a late answer, finds the second chance already taken.
            CoreController* core = self ? self->Core() : nullptr;
            if (success && core && core->CanContinue())
                core->Continue();
        },
        std::string(ContinuePlacement));
}

void UIGameOver::Retry() {
    if (leaving_)
        return;
    // Stays set until the next Show, so repeated taps ask for one interstitial and leave once.
    leaving_ = true;
    Ref<UIGameOver> self(this);
    auto leave = [self] {
        if (!self || !self->appController)
            return;
        // Read when leaving, not when tapped: a current challenge restarts, anything else quits.
        CoreController* core = self->Core();
        if (core && core->CurrentChallenge())
            self->appController->Restart();
        else
            self->appController->Quit();
    };
    // Without the SDK there is no interstitial to wait for, so the exit runs directly and the
    // button still works.
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->ShowInterstitial(leave, false, std::nullopt);
    else
        leave();
}

} // namespace sb
