/*
 * Drives a PauseController through its own calls and through the global application pause event,
 * then compares the order of its three events and its state flags. The fixture records each event
 * as a word in one list, so a test can check both what was raised and in which order. StartGame
 * has to come first, because a pause that arrives earlier is dropped.
 */
#include "src/toolkit/utils/PauseController.h"
#include "engine/platform/DeviceBridge.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

class PauseTest : public SceneFixture {
protected:
    PauseTest() {
        pause = scene->CreateObject("Pause")->AddComponent<PauseController>();
        pause->onGamePaused.AddListener([this] { events.push_back("paused"); });
        pause->onGameResuming.AddListener([this] { events.push_back("resuming"); });
        pause->onGameResumed.AddListener([this] { events.push_back("resumed"); });
    }
    static void AppPause(bool paused) { ApplicationEvents::OnPause().Invoke(paused); }

    PauseController* pause = nullptr;
    std::vector<std::string> events;
};

TEST_F(PauseTest, TheApplicationPausingBeforeTheGameStartsIsIgnored) {
    AppPause(true);
    EXPECT_FALSE(pause->Paused());
    EXPECT_TRUE(events.empty());
    pause->StartGame();
    AppPause(true);
    EXPECT_TRUE(pause->Paused());
    AppPause(true);
    EXPECT_EQ(events, std::vector<std::string>{"paused"}) << "already paused";
    AppPause(false);
    EXPECT_TRUE(pause->Paused()) << "no automatic resume unless asked for";
    pause->StopGame();
    EXPECT_FALSE(pause->Started() || pause->Paused() || pause->Resuming());
}

TEST_F(PauseTest, ResumingCountsDownInUnscaledTime) {
    pause->StartGame();
    pause->autoResume = true;
    scene->Time().SetTimeScale(0); // a paused game stops game time, not the countdown
    AppPause(true);
    // Time spent paused must not eat into the countdown: after these ten steps, the resume below
    // still reports the full 3 s.
    Step(10);
    AppPause(false);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resuming"}));
    EXPECT_TRUE(pause->Resuming());
    EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 3.0f);
    // A step is 1/60 s, so 90 steps take 1.5 s off the 3 s.
    Step(90);
    EXPECT_NEAR(pause->ResumingRemainingTime(), 1.5f, 1e-3f);
    // 179 steps make about 2.98 s, just short of the end. The two further steps reach 181, which
    // passes 3 s without depending on how 180 additions round.
    Step(89);
    EXPECT_TRUE(pause->Paused());
    EXPECT_GT(pause->ResumingRemainingTime(), 0.0f);
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resuming", "resumed"}));
    EXPECT_FALSE(pause->Paused());
    EXPECT_FALSE(pause->Resuming());
    EXPECT_EQ(pause->ResumingRemainingTime(), 0.0f);
}

TEST_F(PauseTest, NoCountdownResumesAtOnceAndADisabledControllerDoesNotPause) {
    // With a zero countdown Resume goes straight to "resumed" and never raises "resuming".
    pause->resumingCountdown = 0;
    pause->StartGame();
    pause->Pause();
    pause->Resume();
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_FALSE(pause->Paused());

    events.clear();
    pause->SetEnabled(false);
    pause->Pause();
    EXPECT_FALSE(pause->Paused());
    EXPECT_TRUE(events.empty());
    AppPause(true);
    EXPECT_TRUE(events.empty()) << "a disabled controller does not pause";
}

TEST_F(PauseTest, AControllerDisabledWhilePausedStillResumesWhenTheApplicationComesBack) {
    pause->resumingCountdown = 0;
    pause->autoResume = true;
    pause->StartGame();
    AppPause(true);
    // Disabling blocks new pauses only. The controller keeps listening to the application, or a
    // game paused at this moment would stay stuck.
    pause->SetEnabled(false);
    AppPause(false);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_FALSE(pause->Paused());

    // Once destroyed it hears nothing.
    scene->DestroyImmediate(&pause->Owner());
    // The controller went with its owner, so pause dangles from here on and only the fixture's own
    // event list may be read.
    AppPause(true);
    AppPause(false);
    EXPECT_EQ(events.size(), 2u);
}

} // namespace
} // namespace sb::testing
