#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace sb {

// Pauses the game when the application goes to the background and resumes it, after a countdown of
// unscaled seconds when one is set. States: not started, started, paused, resuming, started again.
class PauseController : public Component {
    SB_OBJECT(PauseController, Component)
public:
    bool pauseInEditor = false; // kept for content; there is no editor run to tell apart
    std::int32_t resumingCountdown = 3;
    bool autoResume = false;
    GameEvent<> onGamePaused;
    GameEvent<> onGameResuming;
    GameEvent<> onGameResumed;

    void Reflect(Reflector& r) override;

    bool Started() const { return started_; }
    bool Paused() const { return paused_; }
    bool Resuming() const { return resuming_; }
    float ResumingTime() const { return resumingTime_; }

    void StartGame();
    void StopGame();
    void Pause();
    void Resume();
    // Seconds left before a resume finishes; 0 once it is due.
    float ResumingRemainingTime() const;

    // The application's pause notification (true: going to the background).
    void OnApplicationPause(bool paused);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void FinishResume();
    float Now() const;

    bool started_ = false;
    bool paused_ = false;
    bool resuming_ = false;
    float resumingTime_ = 0;
    GameEvent<bool>::Handle pauseListener_ = 0;
};

} // namespace sb
