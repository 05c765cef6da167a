#include "src/persistence/PersistentDataUtils.h"
#include "tests/support/AppFixture.h"

#include <gmock/gmock.h>

#include <atomic>

namespace sb {
namespace {

using Kind = AchievementType;
using testing::SectionSpec;

// A career whose counters all move while it plays, with every write of the record counted as it
// reaches the disk.
class SaveMomentsTest : public testing::AppTest {
protected:
    SaveMomentsTest() {
        // An event that does not end (and save) while the test plays.
        meta->challengeEventDurationSeconds = 7 * 86400;
        achievementDefs->achievements = {{"balls_100", "", Kind::TOTAL_BALLS_LAUNCHED, 100},
                                         {"games_10", "", Kind::TOTAL_GAME_COUNT, 10},
                                         {"level_5", "", Kind::BEST_LEVEL, 5},
                                         {"score_1000", "", Kind::BEST_SCORE, 1000}};
        saved->SetFileWriter(
            [this](const std::filesystem::path& file, std::string_view bytes, std::string& error) {
                ++writes;
                return ReplaceFileAtomically(file, bytes, error);
            });
    }
    std::int32_t Progress(const SavedData& data, const std::string& id) const {
        for (const AchievementState& s : data.achievements.states)
            if (s.id == id)
                return s.progress;
        return -1;
    }
    // The file as it is, without flushing anything first.
    SavedData OnDisk() const {
        SavedData data;
        std::string error;
        const std::string text = ReadWholeFile(temp / "saved_data.json", error).value_or("");
        EXPECT_TRUE(PersistentDataUtils::ParseData(text, data, error)) << error;
        return data;
    }
    int SaveErrors() const {
        int count = 0;
        for (const std::string& message : log.Messages(LogLevel::ERROR))
            count += message.starts_with("Cannot save") ? 1 : 0;
        return count;
    }
    // Ten shots at a brisk player's pace, one every 0.3 s.
    void FireTenShots() {
        for (int shot = 0; shot < 10; ++shot) {
            core->Throw({0, 0, 1});
            StepSeconds(0.3);
        }
    }

    std::atomic<int> writes{0};
};

TEST_F(SaveMomentsTest, AStartAndTenShotsWriteTheRecordAtMostFiveTimes) {
    UseLevel(0, 1, SectionSpec{.ballCount = 12, .targets = 2});
    Activate();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    ASSERT_EQ(core->CurrentState(), GameState::STARTED);
    FireTenShots();

    EXPECT_LE(saved->HandedOverCount(), 5u);
    ASSERT_TRUE(saved->Flush());
    EXPECT_LE(writes.load(), 5);
    EXPECT_GE(writes.load(), 1);
    EXPECT_EQ(Progress(OnDisk(), "balls_100"), 10) << "every shot reached the file";
    EXPECT_EQ(SaveErrors(), 0);
}

// The moments that matter reach the file at once, even right after a write that holds the
// counters back for a second: a section won, a level won, a run lost.
TEST_F(SaveMomentsTest, SectionsLevelsAndLostRunsAreWrittenWithoutWaitingForTheInterval) {
    UseLevel(0, 2, SectionSpec{.ballCount = 5});
    Activate();
    // Two shots: the first is written at once (nothing was for a while), the second must wait.
    auto twoShots = [this] {
        StepSeconds(1.1);
        core->Throw({0, 0, 1});
        Step();
        core->Throw({0, 0, 1});
        Step();
    };
    // Waits for the writes under way, with no frame run meanwhile.
    auto onDiskNow = [this] {
        saved->SetFileWriter({});
        return OnDisk();
    };
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    twoShots();
    EXPECT_EQ(Progress(onDiskNow(), "balls_100"), 1) << "the second shot waits for the interval";
    ClearSection();
    Step(2);
    EXPECT_EQ(Progress(onDiskNow(), "balls_100"), 2) << "the first section's end";

    StepSeconds(def->delayPostSection + 0.2);
    StepSeconds(def->delayPreSection + 0.05);
    twoShots();
    ClearSection();
    Step(2);
    SavedData won = onDiskNow();
    EXPECT_EQ(won.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 1);
    EXPECT_EQ(Progress(won, "balls_100"), 4);
    EXPECT_EQ(Progress(won, "games_10"), 1) << "the won game's count goes with the level";

    StepSeconds(def->delayPostSection + 1);
    app->Quit();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    twoShots();
    core->GameOver();
    Step(2);
    SavedData lost = onDiskNow();
    EXPECT_EQ(Progress(lost, "balls_100"), 6);
    EXPECT_EQ(Progress(lost, "games_10"), 2) << "and the lost one's";
    EXPECT_EQ(SaveErrors(), 0);
}

} // namespace
} // namespace sb
