#pragma once

#include <cstdint>

namespace sb {

// The scene's clock as components read it. Game time is scaled; unscaled time follows the frames'
// real deltas. Inside the fixed phase DeltaTime() reads the fixed step.
class GameTime {
public:
    double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    int MaximumFixedStepsPerFrame() const { return maximumFixedSteps_; }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

private:
    friend class Scene;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    // A slow frame catches up with at most this many physics steps; beyond them game time slows,
    // so one heavy moment cannot make every following frame heavier still.
    int maximumFixedSteps_ = 4;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace sb
