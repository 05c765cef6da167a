/*
 * Exercises the app controller's rules for progress, best score, pending currency, level seeds,
 * the map, tutorials and resets. Runs are played through the shared app fixture: a test calls
 * Activate, drives the run with calls such as Go, GameOver, Restart and Quit, then looks at the
 * controller's getters, the events raised, the posted scores or the saved record's text. The last
 * part swaps the fixture's publisher SDK for the local one and runs the rewarded video flows
 * against it.
 */
#include "engine/platform/Preferences.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/persistence/PersistentDataUtils.h"
#include "src/services/ABFeatures.h"
#include "src/services/SceneService.h"
#include "tests/support/AppFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace sb {
namespace {

using Inv = SavedDataTUType;
using testing::SectionSpec;

class AppControllerTest : public testing::AppTest {
protected:
    struct Counts {
        int cleared = 0, levelChanged = 0, bestScore = 0, currencies = 0, exited = 0;
    };
    // Adds a further set of listeners on each call, so a test calls it once. Called before
    // Activate it also sees the events of the first preparation; called after, only what the test
    // causes.
    void Count() {
        app->onLevelCleared.AddListener([this] { ++counts.cleared; });
        app->onLevelChanged.AddListener([this] { ++counts.levelChanged; });
        app->onBestScoreChanged.AddListener([this] { ++counts.bestScore; });
        app->onCurrenciesChanged.AddListener([this] { ++counts.currencies; });
        app->onGameExited.AddListener([this] { ++counts.exited; });
    }
    // Registers a challenge with a single section of its own; the tests call it before Activate.
    std::shared_ptr<ChallengeDef> AddChallenge(const std::string& name, ChallengeType type) {
        auto challenge = std::make_shared<ChallengeDef>();
        challenge->SetName(name);
        challenge->type = type;
        challenge->sections = {MakeSection("templates/test/" + name, SectionSpec{})};
        meta->allChallenges.emplace_back(challenge, "defs/challenges/" + name);
        return challenge;
    }
    Counts counts;
};

TEST_F(AppControllerTest, ANewPlayerIsPreparedOnTheFirstLevelInWarmUp) {
    Count();
    Activate();
    EXPECT_EQ(app->GetPlayerLevel(), 0);
    EXPECT_EQ(core->CurrentLevelIdx(), 0);
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
    EXPECT_NE(core->CurrentSection(), nullptr);
    // Getting the first level ready raises onGameExited once, although no run was played.
    EXPECT_EQ(counts.exited, 1);
}

TEST_F(AppControllerTest, LevelWonAndLost) {
    struct Case {
        const char* name;
        bool challenge;
        bool win;
        int level;       // player level after the run
        int cleared;     // onLevelCleared
        int changed;     // onLevelChanged
        bool bestScored; // best score recorded and posted
    };
    // A won challenge counts as cleared, but its score is neither recorded nor posted and the
    // level stays. A lost challenge is scored like an ordinary run.
    const Case cases[] = {
        {"level won", false, true, 1, 1, 1, true},
        {"level lost", false, false, 0, 0, 0, true},
        {"challenge won", true, true, 0, 1, 0, false},
        {"challenge lost", true, false, 0, 0, 0, true},
    };
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    AddChallenge("low_a", ChallengeType::LOW_BALLS);
    AddChallenge("sniper_a", ChallengeType::SNIPER);
    Activate();
    Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saved->ResetData();
        events->Init();
        app->Quit();
        // Zeroed after the reset and the Quit, so events raised by those steps are not charged to
        // this case.
        counts = {};
        std::remove(social.File().c_str());
        // Built anew once the file is gone, so no score from an earlier case remains. Assigning
        // into the existing object keeps its address, so pointers to it stay valid.
        social = DesktopSocialService(social.File());
        if (c.challenge) {
            // A done event refuses to start, so the mark is cleared first.
            events->SetCurrentEventUndone();
            ASSERT_TRUE(app->TryStartCurrentEvent());
            StepSeconds(def->delayPreSection + 0.05);
            if (c.win) {
                ClearSection();
                StepSeconds(def->delayPostSection + 0.2);
            } else {
                KillTarget(0);
                core->GameOver();
                Step();
            }
        } else if (c.win) {
            WinRun();
        } else {
            LoseRun();
        }
        const std::int32_t score = core->Score();
        EXPECT_GT(score, 0);
        EXPECT_EQ(app->GetPlayerLevel(), c.level);
        EXPECT_EQ(counts.cleared, c.cleared);
        EXPECT_EQ(counts.levelChanged, c.changed);
        EXPECT_EQ(app->GetBestScore(), c.bestScored ? score : 0);
        EXPECT_EQ(social.Scores("best"),
                  c.bestScored ? std::vector<std::int64_t>{score} : std::vector<std::int64_t>{});
        // Every change of progress reached the file.
        SavedData onDisk;
        std::string error;
        ASSERT_TRUE(PersistentDataUtils::ParseData(RecordText(), onDisk, error)) << error;
        EXPECT_EQ(onDisk, Data());
        if (c.challenge && c.win) {
            EXPECT_TRUE(events->CurrentEventDone());
            EXPECT_TRUE(app->CheckShouldShowMap());
        }
    }
}

TEST_F(AppControllerTest, ABestScoreIsBeatenOnlyByAHigherScoreButEveryScoreIsPosted) {
    Activate();
    Count();
    // Starting from a best of 0, the score 0 only ties, 2 beats it, the second 2 ties, 1 is lower
    // and 5 beats 2.
    const std::pair<std::int32_t, bool> cases[] = {{0, false}, {2, true}, {2, false}, {1, false}, {5, true}};
    for (auto [score, beaten] : cases) {
        SCOPED_TRACE(score);
        counts = {};
        app->Quit();
        app->Go();
        core->IncScore(score, nullptr, false);
        core->GameOver();
        EXPECT_EQ(counts.bestScore, beaten ? 1 : 0);
    }
    EXPECT_EQ(app->GetBestScore(), 5);
    // Scores come back highest first, not in the posting order 0, 2, 2, 1, 5, and both the
    // repeated 2 and the 0 are kept.
    EXPECT_THAT(social.Scores("best"), ::testing::ElementsAre(5, 2, 2, 1, 0));
}

TEST_F(AppControllerTest, PendingCurrencyIsBankedOnlyFromAWonRunAndDoublesOnAWatchedVideo) {
    SetFlag(ABFeatures::FEAT_CURRENCIES, true);
    SetFlag(ABFeatures::FEAT_CURRENCIES_DOUBLE, true);
    Activate();
    app->Go();
    core->onWinCurrency.Invoke(25);
    EXPECT_EQ(app->PendingCurrency(), 25);
    core->GameOver();
    app->Quit();
    EXPECT_EQ(app->GetCurrencies(), 0) << "a failed run banks nothing";

    app->Go();
    EXPECT_EQ(app->PendingCurrency(), 0) << "a run starts with nothing pending";
    core->onWinCurrency.Invoke(25);
    struct Case {
        bool watched;
        std::int32_t pending;
        bool doubled;
    };
    // The refused video leaves 25; the next two double it to 50 and then 100.
    // DoublePendingCurrency does not itself stop a second doubling: CanDoublePendingCurrency is
    // what withdraws the offer, so callers have to ask it.
    for (const Case c : {Case{false, 25, false}, Case{true, 50, true}, Case{true, 100, true}}) {
        sdk.videoSucceeds = c.watched;
        // Empty until the callback runs, so a missing answer differs from a refusal. The check
        // right after the call also requires the answer to come before it returns.
        std::optional<bool> result;
        app->DoublePendingCurrency([&](bool ok) { result = ok; });
        EXPECT_EQ(result, c.watched);
        EXPECT_EQ(app->PendingCurrency(), c.pending);
        EXPECT_EQ(app->PendingCurrencyDoubled(), c.doubled);
    }
    EXPECT_FALSE(app->CanDoublePendingCurrency()) << "once doubled, the offer is gone";
    EXPECT_EQ(sdk.rewardedShown, std::vector<std::string>(3, "double_pending_currency"));
    app->ApplyPendingCurrency();
    EXPECT_EQ(app->GetCurrencies(), 100);
    EXPECT_EQ(app->PendingCurrency(), 0);
    // Banking empties the pending amount but leaves the doubled mark, which the next Go clears.
    EXPECT_TRUE(app->PendingCurrencyDoubled());
    EXPECT_THAT(RecordText(), ::testing::HasSubstr("\"values\":[100]"));

    app->Go();
    EXPECT_FALSE(app->PendingCurrencyDoubled());
    EXPECT_TRUE(app->CanDoublePendingCurrency());
    SetFlag(ABFeatures::FEAT_CURRENCIES_DOUBLE, false);
    EXPECT_FALSE(app->CanDoublePendingCurrency());
}

TEST_F(AppControllerTest, TheLastSectionsCurrencyIsPendingWhenTheLevelIsWon) {
    UseLevel(0, 2, SectionSpec{3, -1, false, false, 0, 1, false, true});
    Activate();
    // Starts at -1 to tell a listener that never ran from one that found 0. The amount is read
    // inside onLevelCleared, so the payouts of both sections have to be pending by then; without
    // the last one it would be half.
    std::int32_t pendingAtWin = -1;
    app->onLevelCleared.AddListener([&] { pendingAtWin = app->PendingCurrency(); });
    WinRun();
    EXPECT_EQ(pendingAtWin, 2 * def->winLevelCurrenciesCount);
}

TEST_F(AppControllerTest, SeedsAreFreshEachAttemptUnlessReplaySameLevelsKeepsOneUntilTheWin) {
    Activate();
    std::set<std::int32_t> seeds;
    for (int i = 0; i < 5; ++i) {
        app->Quit();
        seeds.insert(core->LevelSeed());
        EXPECT_GE(core->LevelSeed(), 0);
    }
    // Random draws may repeat, so more than one distinct value among five is asked for, not five.
    EXPECT_GT(seeds.size(), 1u);
    EXPECT_EQ(Data().lastLevelSeed, -1) << "without the flag no seed is kept";

    SetFlag(ABFeatures::FEAT_REPLAY_SAME_LEVELS, true);
    // The first Quit under the flag draws a seed and stores it in the saved data; the loss, the
    // Restart and the next Quit all reuse it.
    app->Quit();
    const std::int32_t kept = core->LevelSeed();
    EXPECT_EQ(Data().lastLevelSeed, kept);
    LoseRun();
    app->Restart();
    EXPECT_EQ(core->LevelSeed(), kept);
    app->Quit();
    EXPECT_EQ(core->LevelSeed(), kept);
    WinRun();
    app->Quit();
    EXPECT_NE(core->LevelSeed(), kept) << "a win draws the next level's seed";
    EXPECT_EQ(core->LevelSeed(), Data().lastLevelSeed);
}

TEST_F(AppControllerTest, TheMapComesBackWhenTheWonLevelWasTheLastOfItsZone) {
    // Zones of 10 and 5 levels end at level indexes 9 and 14. The saved level is one past the won
    // one: winning 9 stores 10, the start of the second zone, so the map is due; winning 10 stores
    // 11, inside that zone, so it is not.
    meta->mapZones = {{10, {}, {}}, {5, {}, {}}};
    SetFlag(ABFeatures::FEAT_SAGA_MAP_COME_BACK_MAP_CHANGE, true);
    Activate();
    for (auto [won, shown] : {std::pair{9, true}, {14, true}, {3, false}, {10, false}}) {
        SCOPED_TRACE(won);
        Data().inventory.SetCount(Inv::LEVEL_IDX, won + 1);
        // CheckShouldShowMap works the answer out from the saved level; ShouldShowMap gives the
        // remembered answer until MapShown clears it.
        EXPECT_EQ(app->CheckShouldShowMap(), shown);
        EXPECT_EQ(app->ShouldShowMap(), shown);
    }
    app->MapShown();
    EXPECT_FALSE(app->ShouldShowMap());
    SetFlag(ABFeatures::FEAT_SAGA_MAP_COME_BACK_MAP_CHANGE, false);
    // The saved level is still the one from the last case, for which the other flag answered
    // false.
    SetFlag(ABFeatures::FEAT_SAGA_MAP_COME_BACK_ALWAYS, true);
    EXPECT_TRUE(app->CheckShouldShowMap());
}

TEST_F(AppControllerTest, RestartReplaysAFailedChallengeAndQuitClearsIt) {
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    AddChallenge("low_a", ChallengeType::LOW_BALLS);
    AddChallenge("sniper_a", ChallengeType::SNIPER);
    Activate();
    ASSERT_TRUE(app->TryStartCurrentEvent());
    const std::shared_ptr<Asset> challenge = core->CurrentChallenge();
    ASSERT_TRUE(challenge);
    StepSeconds(def->delayPreSection + 0.05);
    core->GameOver();
    app->Restart();
    EXPECT_EQ(core->CurrentChallenge(), challenge);
    app->Quit();
    EXPECT_FALSE(core->CurrentChallenge());
    events->OnChallengeComplete(challenge);
    EXPECT_FALSE(app->TryStartCurrentEvent()) << "a done event cannot be started again";
}

TEST_F(AppControllerTest, TutorialsSettingsAndDebugOperationsSave) {
    Activate();
    app->SetFireModeTutoSeen();
    app->SetMachineGunTutoSeen();
    app->SetEventTutoSeen();
    EXPECT_TRUE(app->WasFireModeTutoSeen() && app->WasMachineGunTutoSeen() && app->WasEventTutoSeen());
    // The three marks close the record in this order, so the text check also pins where the fields
    // are written.
    EXPECT_THAT(RecordText(),
                ::testing::EndsWith(
                    R"("fireModeTutoSeen":true,"machineGunTutoSeen":true,"eventButtonTutoSeen":true})"));
    app->Rich();
    EXPECT_EQ(app->GetCurrencies(), 100000);
    app->Poor();
    EXPECT_EQ(app->GetCurrencies(), 0);
    const std::int32_t before = app->GetPlayerLevel();
    app->DebugNextLevel();
    EXPECT_EQ(app->GetPlayerLevel(), before + 1);
    EXPECT_EQ(core->CurrentLevelIdx(), before + 1);

    for (bool watched : {true, false}) {
        sdk.videoSucceeds = watched;
        const std::int32_t best = app->GetBestScore();
        app->TestRewarded();
        EXPECT_EQ(app->GetBestScore(), best + (watched ? 1 : 0));
        EXPECT_TRUE(log.Contains(LogLevel::INFO,
                                 std::string("Rewarded ad test result : ") + (watched ? "True" : "False")));
    }
    EXPECT_EQ(sdk.rewardedShown.back(), "norvik_debug_ad");
}

TEST_F(AppControllerTest, ResetStartsAgainButKeepsTheOldRecordAside) {
    Activate();
    app->Rich();
    app->DebugNextLevel();
    Preferences::Shared().SetString("Quenza_Cohort", "lean");
    const std::string before = RecordText();
    // Counting starts here, which leaves out the events of Rich and DebugNextLevel, so each event
    // is expected once.
    Count();
    int cohorts = 0;
    app->onCohortChanged.AddListener([&] { ++cohorts; });
    app->ResetData();
    EXPECT_EQ(app->GetPlayerLevel(), 0);
    EXPECT_EQ(app->GetCurrencies(), 0);
    EXPECT_FALSE(Preferences::Shared().HasKey("Quenza_Cohort"));
    EXPECT_EQ(counts.currencies, 1);
    EXPECT_EQ(counts.levelChanged, 1);
    EXPECT_EQ(cohorts, 1);
    std::vector<std::string> kept;
    // Only the start of the copy's name is known, so the folder is searched by prefix, and exactly
    // one match is required.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        if (entry.path().filename().string().starts_with("saved_data.json.before-reset-"))
            kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    std::string error;
    EXPECT_EQ(ReadWholeFile(kept[0], error).value_or(""), before);
}

TEST_F(AppControllerTest, TheCohortOverrideIsAStoredPreference) {
    Activate();
    int changes = 0;
    app->onCohortChanged.AddListener([&] { ++changes; });
    app->SetPlayerCohort(std::string("fire_harder"));
    EXPECT_EQ(Preferences::Shared().GetString(LocalPublisherSdk::CohortPreferenceKey), "fire_harder");
    // Passing no value removes the key, and the call raises onCohortChanged just as the first one
    // did.
    app->SetPlayerCohort(std::nullopt);
    EXPECT_FALSE(Preferences::Shared().HasKey(LocalPublisherSdk::CohortPreferenceKey));
    EXPECT_EQ(changes, 2);
}

TEST_F(AppControllerTest, OutOfRangeSavedCountsAreLoggedAndBroughtBack) {
    Data().inventory.SetCount(Inv::CURRENCY, -500);
    // 2^40 does not fit a 32-bit level. Activate brings it down to 2147483647 and the two negative
    // counts up to 0, and saves the corrected values.
    Data().inventory.SetCount(Inv::LEVEL_IDX, std::int64_t{1} << 40);
    Data().inventory.SetCount(Inv::BEST_SCORE_DEFAULT, -1);
    Activate();
    EXPECT_EQ(app->GetCurrencies(), 0);
    EXPECT_EQ(app->GetPlayerLevel(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(app->GetBestScore(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "The saved currency -500 is out of range; using 0"));
    EXPECT_THAT(RecordText(), ::testing::HasSubstr("\"values\":[0,2147483647,0]"));
    app->IncLevel();
    EXPECT_EQ(app->GetPlayerLevel(), std::numeric_limits<std::int32_t>::max()) << "the level does not wrap";
}

} // namespace
} // namespace sb

namespace sb {
namespace {

// The app controller's rewarded flows through the local publisher SDK, as the command line sets it.
class AppAdsTest : public testing::AppTest {
protected:
    // Takes the place of the base fixture's SDK, so the inherited sdk member decides nothing in
    // these tests.
    AppAdsTest() { SceneService<PublisherSdk>::Provide(*scene, &local); }
    // Runs before the local SDK is destroyed, while the inherited scene still exists, so the scene
    // is not left with a dangling pointer.
    ~AppAdsTest() override { SceneService<PublisherSdk>::Provide(*scene, nullptr); }
    LocalPublisherSdk local;
};

TEST_F(AppAdsTest, EveryRewardedFlowHandlesSuccessRefusalAndFailure) {
    SetFlag(ABFeatures::FEAT_CURRENCIES, true);
    SetFlag(ABFeatures::FEAT_CURRENCIES_DOUBLE, true);
    Activate();
    struct Case {
        const char* name;
        bool available; // --rewarded-available
        bool earned;    // --rewarded-earned
        bool offered;
        bool rewarded;
    };
    // In the last case earned is set but there is nothing to show, so no reward follows:
    // availability comes first.
    const Case cases[] = {
        {"watched to the end", true, true, true, true},
        {"closed before the end", true, false, true, false},
        {"no video to show", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        local.Settings().rewardedVideoAvailable = c.available;
        local.Settings().rewardedVideoEarned = c.earned;
        // Otherwise the searches below could find a call from an earlier case.
        local.ClearCalls();
        app->Go();
        core->onWinCurrency.Invoke(30);
        EXPECT_EQ(app->CanDoublePendingCurrency(), c.offered);
        std::optional<bool> doubled;
        // Called even when no offer stands: the request still reaches the SDK, which answers
        // false, and the 30 stay as they are.
        app->DoublePendingCurrency([&](bool ok) { doubled = ok; });
        EXPECT_EQ(doubled, c.rewarded);
        EXPECT_EQ(app->PendingCurrency(), c.rewarded ? 60 : 30);
        EXPECT_TRUE(std::find(local.Calls().begin(), local.Calls().end(),
                              LocalPublisherSdk::Call{"ShowRewardedVideo", "double_pending_currency"}) !=
                    local.Calls().end());

        const std::int32_t best = app->GetBestScore();
        app->TestRewarded();
        EXPECT_EQ(app->GetBestScore(), best + (c.rewarded ? 1 : 0));
        EXPECT_TRUE(std::find(local.Calls().begin(), local.Calls().end(),
                              LocalPublisherSdk::Call{"ShowRewardedVideo", "norvik_debug_ad"}) !=
                    local.Calls().end());
        // A lost run banks nothing and the next Go starts with nothing pending, so each case works
        // with its own 30.
        core->GameOver();
        app->Quit();
    }
}

} // namespace
} // namespace sb
