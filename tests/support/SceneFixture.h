#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sb::testing {

// A headless scene on a manual clock with the log captured: the usual ground for engine and game tests.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : scene(std::make_unique<Scene>(&clock, "Test")) {}

    // Runs n frames of the fixed headless delta.
    void Step(int frames = 1, double delta = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceReal(delta);
            scene->Frame(delta);
        }
    }
    // Runs frames until `seconds` of game time have passed.
    void StepSeconds(double seconds, double delta = 1.0 / 60.0) {
        Step(static_cast<int>(std::lround(seconds / delta)), delta);
    }

    ManualClock clock;
    LogCapture log;
    std::unique_ptr<Scene> scene;
};

} // namespace sb::testing
