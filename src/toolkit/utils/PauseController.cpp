/*
 * Keeps the started, paused and resuming state of a game and raises an event at each pause and
 * resume step. Resume either finishes at once or starts a countdown that Update ends through
 * FinishResume. The countdown uses unscaled time, so it still runs when game time is stopped.
 */
#include "src/toolkit/utils/PauseController.h"

#include "engine/platform/DeviceBridge.h"

namespace sb {

void PauseController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pauseInEditor", pauseInEditor);
    r.Field("resumingCountdown", resumingCountdown);
    r.Field("autoResume", autoResume);
    r.Field("onGamePaused", onGamePaused);
    r.Field("onGameResuming", onGameResuming);
    r.Field("onGameResumed", onGameResumed);
    r.State("Started", started_);
    r.State("Paused", paused_);
    r.State("Resuming", resuming_);
    r.State("resumingTime", resumingTime_);
}

float PauseController::Now() const {
    return static_cast<float>(Time().UnscaledTime());
}

void PauseController::StartGame() {
    resuming_ = false;
    started_ = true;
    paused_ = false;
}

void PauseController::StopGame() {
    resuming_ = false;
    started_ = false;
    paused_ = false;
}

void PauseController::OnApplicationPause(bool paused) {
    if (paused && !paused_ && started_)
        Pause();
    else if (!paused && paused_ && started_ && autoResume)
        Resume();
}

void PauseController::Pause() {
    if (!Enabled() || !started_)
        return;
    // Pausing during a countdown cancels it. Listeners run before paused_ is set, so on a first
    // pause they still see it as false.
    resuming_ = false;
    onGamePaused.Invoke();
    paused_ = true;
}

void PauseController::Resume() {
    // With no countdown, onGameResuming is not raised and the game resumes within this call.
    if (resumingCountdown <= 0) {
        FinishResume();
        return;
    }
    resuming_ = true;
    onGameResuming.Invoke();
    resumingTime_ = Now();
}

void PauseController::FinishResume() {
    resuming_ = false;
    onGameResumed.Invoke();
    paused_ = false;
}

// Meaningful only while resuming: with a countdown of 3, it gives 2 after one second and 0 once 3
// seconds have passed.
float PauseController::ResumingRemainingTime() const {
    const float elapsed = Now() - resumingTime_;
    const auto countdown = static_cast<float>(resumingCountdown);
    return elapsed > countdown ? 0.0f : countdown - elapsed;
}

void PauseController::Update() {
    if (resuming_ && Now() - resumingTime_ > static_cast<float>(resumingCountdown))
        FinishResume();
}

// Listening lasts from Awake to OnDestroy, not while enabled: a controller disabled while the game
// is paused must still hear the application come back, or the game would never resume. Pause()
// itself still does nothing while disabled.
void PauseController::Awake() {
    // The callback holds a reference instead of the raw pointer, so a call that arrives after
    // destruction does nothing.
    Ref<PauseController> self(this);
    pauseListener_ = ApplicationEvents::OnPause().AddListener([self](bool paused) {
        if (PauseController* p = self.Get())
            p->OnApplicationPause(paused);
    });
}

void PauseController::OnDestroy() {
    if (pauseListener_)
        ApplicationEvents::OnPause().RemoveListener(pauseListener_);
    pauseListener_ = 0;
}

} // namespace sb
