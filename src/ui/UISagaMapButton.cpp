/*
 * Shows one level's state through animator parameters and starts a run when tapped. Setup derives
 * the look from the button's index and the player's level, while a tap ignores the index and goes
 * through the application controller.
 */
#include "src/ui/UISagaMapButton.h"

#include "src/core/CoreController.h"
#include "src/meta/AppController.h"

namespace sb {

void UISagaMapButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("button", button);
    r.Field("num", num);
    r.Field("anim", anim);
    r.State("LevelIndex", levelIndex_);
}

void UISagaMapButton::Awake() {
    if (Button* b = button.Get()) {
        // Remembers which button was subscribed to, so OnDestroy removes the listener from that
        // one even if the public field has changed since.
        subscribed_ = button;
        clickHandle_ = b->onClick.AddListener([this] { OnClick(); });
    }
}

void UISagaMapButton::OnDestroy() {
    if (Button* b = subscribed_.Get())
        b->onClick.RemoveListener(clickHandle_);
}

void UISagaMapButton::Setup(AppController* app, std::int32_t index, bool transition) {
    app_ = Ref<AppController>(app);
    levelIndex_ = index;
    if (UI::UIIncrementableCounter* counter = num.Get())
        counter->Init(static_cast<std::int64_t>(index) + 1);
    Animator* a = anim.Get();
    // StopAnim may have switched the animator off, and it has to run again to show the new state.
    if (a)
        a->SetEnabled(true);
    const std::int32_t playerLevel = app ? app->GetPlayerLevel() : 0;
    // When the player's level goes from 4 to 5, index 4 gets the Transition trigger with Finished
    // left false, index 5 is Current, and 0 to 3 are Finished.
    const bool justFinished = transition && index == playerLevel - 1;
    if (!a)
        return;
    if (justFinished)
        a->SetTrigger("Transition");
    a->SetBool("Current", index == playerLevel);
    a->SetBool("Finished", !justFinished && index < playerLevel);
}

void UISagaMapButton::StopAnim() {
    StartRoutine(DisableAnimAtEndOfFrame());
}

Routine UISagaMapButton::DisableAnimAtEndOfFrame() {
    co_await EndOfFrame{};
    if (Animator* a = anim.Get())
        a->SetEnabled(false);
}

void UISagaMapButton::OnClick() {
    // Every button starts the current level; a second tap once the run is under way restarts nothing.
    AppController* app = app_.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (!app || !core || core->CurrentState() != GameState::WARMUP)
        return;
    app->Restart();
}

} // namespace sb
