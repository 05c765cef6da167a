// The real game sent to the background and brought back, in process.
#include "engine/audio/AudioSource.h"
#include "engine/platform/DeviceBridge.h"
#include "src/meta/BackgroundPause.h"
#include "src/persistence/SavedDataController.h"
#include "tests/app/AppFixture.h"

#include <filesystem>

namespace sb::testing {
namespace {

using ApplicationEvents::AwayReason;

// Away reasons and the listener's volume are process-wide, not part of a Game, so this fixture
// puts them back after each test.
class Background : public GameTest {
protected:
    // Runs before the base destructor, so the reasons are cleared while a game the test left
    // standing still exists. A test stopped early by a failed ASSERT is cleaned up here too.
    ~Background() override {
        for (AwayReason r : {AwayReason::SYSTEM, AwayReason::MINIMISED, AwayReason::FOCUS_LOST})
            ApplicationEvents::SetAway(r, false);
        // Comes last, so the next test starts at full volume whatever the return above did.
        AudioListener::SetVolume(1);
    }
    std::filesystem::path Record() const { return data.Path() / "saved_data.json"; }
    double GameSeconds() { return game->GetScene().Time().Time(); }
};

TEST_F(Background, GoingAwayPausesSavesAndMutesAndComingBackUndoesIt) {
    Load();
    Play(R"({"at": 0.5, "do": "tap", "path": "UI/Menus/MainMenu/PlayArea"})"
         "\n",
         1);
    // The record is written on a thread of its own: what is under way lands before the file goes.
    auto* saved = game->GetScene().FindComponent<SavedDataController>();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->Flush());
    ASSERT_TRUE(std::filesystem::exists(Record()));
    std::filesystem::remove(Record()); // whatever is on disk, going away writes the record
    Play(R"({"do": "background"})"
         "\n");
    EXPECT_TRUE(std::filesystem::exists(Record())) << "saved as the game went away";
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    // Play measures its seconds in unscaled time, so the two seconds below run out even though
    // game time stands still.
    const double at = GameSeconds();
    Play("", 2);
    EXPECT_EQ(GameSeconds(), at) << "paused while away";
    Play(R"({"do": "foreground"})"
         "\n");
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    Play("", 1);
    // The start was taken before the return, so the frame played by the foreground script counts
    // as well; the tolerance leaves room for it.
    EXPECT_NEAR(GameSeconds() - at, 1.0, 0.05);
}

TEST_F(Background, AGameAlreadyStoppedStaysStoppedOnReturn) {
    Load();
    Play("", 0.5);
    // Going away and returning must leave this 0 alone, not turn it into 1.
    game->GetScene().Time().SetTimeScale(0); // as a pause of the player's own
    ApplicationEvents::SetAway(AwayReason::SYSTEM, true);
    ApplicationEvents::SetAway(AwayReason::SYSTEM, false);
    EXPECT_EQ(game->GetScene().Time().TimeScale(), 0.0f);
    // Changed while away, a scale is kept rather than overwritten on return.
    game->GetScene().Time().SetTimeScale(1);
    // The scale goes from 1 to 0 on leaving, is set to 0.5 while away, and must still be 0.5
    // afterwards, not the 1 it had before.
    ApplicationEvents::SetAway(AwayReason::FOCUS_LOST, true);
    game->GetScene().Time().SetTimeScale(0.5f);
    ApplicationEvents::SetAway(AwayReason::FOCUS_LOST, false);
    EXPECT_EQ(game->GetScene().Time().TimeScale(), 0.5f);
}

TEST_F(Background, OverlappingReasonsGoAwayOnceAndComeBackWithTheLast) {
    Load();
    auto* pause = game->GetScene().FindComponent<BackgroundPause>();
    ASSERT_TRUE(pause);
    int notices = 0;
    const auto listener = ApplicationEvents::OnPause().AddListener([&](bool) { ++notices; });
    ApplicationEvents::SetAway(AwayReason::FOCUS_LOST, true);
    ApplicationEvents::SetAway(AwayReason::MINIMISED, true);
    // The second reason adds no notice. Dropping the first adds none either, and dropping the last
    // brings the count to 2.
    EXPECT_EQ(notices, 1);
    ApplicationEvents::SetAway(AwayReason::FOCUS_LOST, false);
    EXPECT_TRUE(pause->Away()) << "still minimised";
    EXPECT_EQ(game->GetScene().Time().TimeScale(), 0.0f);
    ApplicationEvents::SetAway(AwayReason::MINIMISED, false);
    EXPECT_FALSE(pause->Away());
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(game->GetScene().Time().TimeScale(), 1.0f);
    // The lambda refers to the local notices, and the event outlives this test, so the listener
    // must go before the fixture clears the reasons. The checks since it was added are EXPECTs, so
    // a failed one still reaches this line.
    ApplicationEvents::OnPause().RemoveListener(listener);
}

TEST_F(Background, ASceneTornDownWhileAwayLeavesTheSoundOn) {
    Load();
    ApplicationEvents::SetAway(AwayReason::SYSTEM, true);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    // Torn down inside the test because the fixture's destructor sets the volume itself and would
    // hide a mute left behind.
    game.reset();
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

} // namespace
} // namespace sb::testing
