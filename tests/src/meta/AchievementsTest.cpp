/*
 * Drives the achievement counters and the days-in-a-row streak through game events and a settable
 * clock, then checks progress, completion events and the saved record. Tests define achievements
 * first and then call Activate, because start-up already brings some kinds up to date. Counted
 * kinds grow by one for each event, while state kinds take the value they are given, which may
 * also be lower. The streak controller feeds the achievements controller, so moving the clock and
 * refreshing the day reaches the progress as well.
 */
#include "src/meta/AchievementsController.h"
#include "src/persistence/DateTicks.h"
#include "tests/src/meta/MetaFixture.h"

#include <gmock/gmock.h>

namespace sb {
namespace {

using Kind = AchievementType;

class AchievementsTest : public testing::MetaFixture {
protected:
    // The streak controller needs the saved data, and the achievements controller needs both the
    // app and the streak controller, so all references are set here before a test activates them.
    // The listener records ids in the order they complete, which lets tests check order and
    // repeats.
    AchievementsTest() {
        days = controllers->AddComponent<ConsecutiveDaysOfPlayController>();
        days->savedDataController = Ref<SavedDataController>(saved);
        achievements = controllers->AddComponent<AchievementsController>();
        achievements->appController = Ref<AppController>(app);
        achievements->daysOfPlayController = Ref<ConsecutiveDaysOfPlayController>(days);
        achievements->onAchievementDone.AddListener(
            [this](const AchievementDef& def) { done.push_back(def.id); });
    }
    // Builds the definition in memory and does not call OnLoaded itself; the checks on ids and
    // targets have their own test below.
    void Define(std::vector<AchievementDef> list) {
        auto def = std::make_shared<AchievementsDef>();
        def->achievements = std::move(list);
        achievements->definition = AssetRef<AchievementsDef>(def, "defs/achievements");
    }
    // Reads the saved data, not the controller. The -1 tells a kind that was never touched from
    // one that was set to 0.
    std::int32_t Progress(const std::string& id) {
        for (const AchievementState& s : Data().achievements.states)
            if (s.id == id)
                return s.progress;
        return -1; // no state
    }

    ConsecutiveDaysOfPlayController* days = nullptr;
    AchievementsController* achievements = nullptr;
    std::vector<std::string> done;
};

// Each event raises every unfinished counter of its kind, but only those that reach their target
// complete. After 10 balls the three ball counters stand at 10 and one is done; 45 more bring the
// total to 55, so balls_50 completes on the way and balls_100 reads 55.
TEST_F(AchievementsTest, ThresholdsOfOneKindAreReachedOneAtATime) {
    Define({{"balls_10", "p.balls_10", Kind::TOTAL_BALLS_LAUNCHED, 10},
            {"balls_50", "p.balls_50", Kind::TOTAL_BALLS_LAUNCHED, 50},
            {"balls_100", "p.balls_100", Kind::TOTAL_BALLS_LAUNCHED, 100},
            {"games_2", "p.games_2", Kind::TOTAL_GAME_COUNT, 2}});
    Activate();
    for (int i = 0; i < 10; ++i)
        achievements->OnThrowBall();
    EXPECT_THAT(done, ::testing::ElementsAre("balls_10"));
    EXPECT_EQ(Progress("balls_50"), 10);
    EXPECT_EQ(Progress("balls_100"), 10);
    EXPECT_EQ(Progress("games_2"), -1) << "an untouched kind keeps no state";
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Achievement balls_10 done"));

    for (int i = 0; i < 45; ++i)
        achievements->OnThrowBall();
    EXPECT_THAT(done, ::testing::ElementsAre("balls_10", "balls_50"));
    EXPECT_EQ(Progress("balls_10"), 10) << "progress stops at the target";
    EXPECT_EQ(Progress("balls_100"), 55);

    achievements->OnGameOver();
    achievements->OnGameOver();
    EXPECT_THAT(done, ::testing::ElementsAre("balls_10", "balls_50", "games_2"));
    // Every counted event reached the file.
    EXPECT_THAT(RecordText(), ::testing::HasSubstr(R"({"id":"balls_100","progress":55})"));
}

TEST_F(AchievementsTest, SetAboveTheTargetCompletesOnceAndALowerValueChangesNothingAfter) {
    Define({{"days_7", "p.days_7", Kind::CONSECUTIVE_DAYS_OF_PLAY, 7},
            {"score_500", "", Kind::BEST_SCORE, 500}});
    Activate();
    // Start-up may already have completed something; only what follows matters here.
    done.clear();
    // The value is cut to the target: 900 against 500 is stored as 500.
    achievements->SetType(Kind::BEST_SCORE, 900);
    EXPECT_THAT(done, ::testing::ElementsAre("score_500"));
    EXPECT_EQ(Progress("score_500"), 500);
    // A finished achievement ignores later values, so it neither drops nor completes a second
    // time.
    achievements->SetType(Kind::BEST_SCORE, 10);
    EXPECT_EQ(Progress("score_500"), 500);
    EXPECT_THAT(done, ::testing::ElementsAre("score_500"));

    // A broken streak lowers a counter that is not done yet.
    achievements->SetType(Kind::CONSECUTIVE_DAYS_OF_PLAY, 4);
    achievements->SetType(Kind::CONSECUTIVE_DAYS_OF_PLAY, 1);
    EXPECT_EQ(Progress("days_7"), 1);
}

// The kinds that describe a state get one at start-up, even when the value is 0 as for the score.
// The challenge count only moves when a challenge is played, so it has no state at all.
TEST_F(AchievementsTest, StartUpBringsTheStateKindsUpToDateWithoutCountingALaunchAsAChallenge) {
    Define({{"level_1", "", Kind::BEST_LEVEL, 1},
            {"level_5", "", Kind::BEST_LEVEL, 5},
            {"days_2", "", Kind::CONSECUTIVE_DAYS_OF_PLAY, 2},
            {"score_1", "", Kind::BEST_SCORE, 1},
            {"challenge_1", "", Kind::CHALLENGE_EVENT_COUNT, 1}});
    Activate();
    EXPECT_THAT(done, ::testing::ElementsAre("level_1"));
    EXPECT_EQ(Progress("level_5"), 1) << "a new player is on their first level";
    EXPECT_EQ(Progress("days_2"), 1) << "the first launch counts its day";
    EXPECT_EQ(Progress("score_1"), 0);
    EXPECT_EQ(Progress("challenge_1"), -1);

    app->IncLevel();
    app->IncLevel();
    app->onLevelChanged.Invoke();
    // Progress takes the level itself: from level 1, two increments give 3.
    EXPECT_EQ(Progress("level_5"), 3);
}

TEST_F(AchievementsTest, UnlockAllCompletesWhatIsLeftAndSavesOnce) {
    Define({{"a", "", Kind::TOTAL_GAME_COUNT, 1},
            {"b", "", Kind::TOTAL_GAME_COUNT, 3},
            {"c", "", Kind::BEST_SCORE, 9}});
    Activate();
    achievements->OnGameOver();
    // The single game above finished a and left b at 1 of 3, so only b and c remain to be
    // unlocked.
    done.clear();
    int saves = 0;
    // Removed before the count goes out of scope: the teardown's flush may raise the event again.
    const auto listener = saved->onStoredPlayerDataUpdated.AddListener([&] { ++saves; });
    achievements->UnlockAll();
    EXPECT_THAT(done, ::testing::ElementsAre("b", "c"));
    // Two achievements complete but the record is stored once, after the batch and not for each.
    EXPECT_EQ(saves, 1);
    // Unlocking fills progress to the target, here 9, though no score was ever set.
    EXPECT_EQ(Progress("c"), 9);
    saved->onStoredPlayerDataUpdated.RemoveListener(listener);
}

TEST_F(AchievementsTest, DefinitionsWithDuplicateIdsOrNoTargetAreRefused) {
    AchievementsDef def;
    std::string error;
    // The two entries are of different kinds, yet they clash: an id must be unique across the
    // whole list, since saved progress is looked up by id.
    def.achievements = {{"a", "", Kind::BEST_SCORE, 1}, {"a", "", Kind::BEST_LEVEL, 2}};
    EXPECT_FALSE(def.OnLoaded(error));
    EXPECT_EQ(error, "the achievement id a is used twice");
    // A target of 0 would be met before anything happened.
    def.achievements = {{"a", "", Kind::BEST_SCORE, 0}};
    EXPECT_FALSE(def.OnLoaded(error));
    def.achievements = {{"a", "", Kind::BEST_SCORE, 1}, {"b", "", Kind::BEST_LEVEL, 2}};
    EXPECT_TRUE(def.OnLoaded(error));
}

// --- consecutive days of play

std::int64_t Midnight(int year, int month, int day) {
    return DateTicks::FromDateTime(DateTime{year, month, day, 0, 0, 0});
}

// RefreshData compares the time now with the midnight of the last counted day. 23 h 59 min after
// it nothing changes; 24 h 1 min and 47 h after it give 5; 48 h after it, or any time before it,
// starts again at 1. In each changed case the stored day becomes the midnight of the current date.
TEST(ConsecutiveDaysOfPlay, CountsDaysInARowOnTheLocalCalendar) {
    struct Case {
        const char* name;
        DateTime now;
        bool changed;
        std::int32_t daysInRow;
        std::int64_t lastDayStart;
    };
    // The last counted day began on 2026-03-10 and the streak is 4.
    const Case cases[] = {
        {"the same day twice", {2026, 3, 10, 23, 59, 0}, false, 4, Midnight(2026, 3, 10)},
        {"past local midnight", {2026, 3, 11, 0, 1, 0}, true, 5, Midnight(2026, 3, 11)},
        {"47 hours after the counted midnight", {2026, 3, 11, 23, 0, 0}, true, 5, Midnight(2026, 3, 11)},
        {"48 hours after it: a day skipped", {2026, 3, 12, 0, 0, 0}, true, 1, Midnight(2026, 3, 12)},
        {"the clock moved back", {2026, 3, 9, 12, 0, 0}, true, 1, Midnight(2026, 3, 9)},
        {"a clock in the far future", {2999, 1, 1, 8, 0, 0}, true, 1, Midnight(2999, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because RefreshData changes it in place.
        ConsecutiveDaysOfPlayData data{Midnight(2026, 3, 10), 4};
        EXPECT_EQ(ConsecutiveDaysOfPlayController::RefreshData(c.now, data), c.changed);
        EXPECT_EQ(data.daysInRow, c.daysInRow);
        EXPECT_EQ(data.lastDayStartTime, c.lastDayStart);
    }
}

TEST_F(AchievementsTest, AStreakOfFourThenASkippedDayLowersTheStreakAchievement) {
    Define({{"days_7", "", Kind::CONSECUTIVE_DAYS_OF_PLAY, 7}});
    clock.SetUtc(DateTime{2026, 3, 10, 9, 0, 0});
    // Activation counts the 10th as the first day, so the three refreshes that follow bring the
    // streak to 4.
    Activate();
    EXPECT_EQ(Data().consecutiveDays.lastDayStartTime, Midnight(2026, 3, 10));
    for (int day = 11; day <= 13; ++day) {
        clock.SetUtc(DateTime{2026, 3, day, 9, 0, 0});
        days->RefreshNow();
    }
    EXPECT_EQ(days->GetCurrentDaysInRow(), 4);
    EXPECT_EQ(Progress("days_7"), 4);

    // The 14th is skipped, so this day starts a new streak. The achievement was not yet done and
    // follows it down.
    clock.SetUtc(DateTime{2026, 3, 15, 9, 0, 0});
    days->RefreshNow();
    EXPECT_EQ(days->GetCurrentDaysInRow(), 1);
    EXPECT_EQ(Progress("days_7"), 1);
    EXPECT_THAT(RecordText(), ::testing::HasSubstr(R"("daysInRow":1)"));
}

TEST_F(AchievementsTest, TheDayFollowsTheLocalCalendarNotUtc) {
    Define({});
    // 23:30 UTC is already the next day two hours east.
    clock.SetLocalOffset(2 * 3600);
    clock.SetUtc(DateTime{2026, 3, 10, 23, 30, 0});
    // Start-up counts the day, so the offset and the time have to be set before it.
    Activate();
    EXPECT_EQ(Data().consecutiveDays.lastDayStartTime, Midnight(2026, 3, 11));
}

} // namespace
} // namespace sb
