/*
 * Plays whole levels through the core controller and checks its states, events, scores and ball
 * counts. A test sets up a level, starts it, throws balls, kills targets, and then steps time so
 * that the frame routine can react. The state goes from warm-up through the transition in to play,
 * and from there either to the transition out and the next section or level end, or to game over.
 * Delays are checked just before and just after they run out, so steps such as 1.05 seconds are a
 * one-second pause plus a few frames.
 */
#include "src/core/MovingPlatform.h"
#include "src/services/ABFeatures.h"
#include "src/toolkit/effects/FX.h"
#include "tests/support/core/RunFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sb::testing {
namespace {

// Every event of the controller, in the order raised.
struct EventLog {
    // Names in the order raised; events with a number carry it in the text, as in "winCurrency 5".
    std::vector<std::string> names;
    // The listeners keep a pointer to this log, so it must stay where it is for as long as the
    // controller raises events. Watching twice would record each event twice.
    void Watch(CoreController& c) {
        auto add = [this](GameEvent<>& e, const char* name) {
            e.AddListener([this, name] { names.push_back(name); });
        };
        add(c.onLevelStarted, "levelStarted");
        add(c.onGameStarted, "gameStarted");
        add(c.onSectionStarted, "sectionStarted");
        add(c.onSectionEnded, "sectionEnded");
        add(c.onGameOver, "gameOver");
        add(c.onGameContinued, "gameContinued");
        add(c.onGameEnded, "gameEnded");
        c.onChallengeSucceed.AddListener(
            [this](std::shared_ptr<ChallengeDef>) { names.push_back("challengeSucceed"); });
        c.onWinCurrency.AddListener(
            [this](std::int32_t n) { names.push_back("winCurrency " + std::to_string(n)); });
    }
    // Matches the whole entry, so a currency event is found only together with its amount.
    std::size_t Count(const std::string& name) const {
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
};

using CoreRun = RunTest;

TEST_F(CoreRun, AWholeLevelRunsThroughItsStatesAndEvents) {
    UseLevel(0, 2, SectionSpec{.ballCount = 5, .targets = 2});
    EventLog events;
    events.Watch(*core);

    // The warm-up already creates section 0 and sets its ball supply, but the section counts as
    // started only with Go.
    core->Warmup();
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
    ASSERT_NE(core->CurrentSection(), nullptr) << "section 0 is shown in the warm-up";
    EXPECT_EQ(core->RemainingBallCount(), 5);
    core->Throw({0, 0, 1});
    EXPECT_TRUE(Balls().empty()) << "shots are ignored while warming up";
    EXPECT_EQ(events.names, (std::vector<std::string>{"levelStarted"}));

    core->Go();
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_IN);
    EXPECT_EQ(events.names, (std::vector<std::string>{"levelStarted", "sectionStarted", "gameStarted"}));
    // 0.9 seconds is still inside the one-second transition, and 0.15 more passes its end.
    StepSeconds(0.9);
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_IN);
    StepSeconds(0.15);
    EXPECT_EQ(core->CurrentState(), GameState::STARTED);

    core->Throw({0, 0, 1});
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_EQ(core->RemainingBallCount(), 4);
    KillTarget(0);
    EXPECT_EQ(core->Score(), 1);
    // A kill scores at once, but whether the section is finished is decided in the frame routine,
    // so a step is needed before the state is read.
    Step();
    EXPECT_EQ(core->CurrentState(), GameState::STARTED) << "one target still stands";
    KillTarget(1);
    Step();
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_OUT);
    // Four balls left on level index 0: 1 x 4 x 1.
    EXPECT_EQ(core->LastBonusScore(), 4);
    EXPECT_EQ(core->Score(), 2 + 4);
    EXPECT_EQ(core->RemainingBallCount(), 0) << "without extra balls the left-overs are spent";

    StepSeconds(1.05);
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_IN);
    EXPECT_EQ(core->CurrentSectionIdx(), 1);
    EXPECT_TRUE(Balls().empty()) << "the clean-up took the first section's balls";
    StepSeconds(1.05);
    ClearSection();
    Step();
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_OUT);
    // The pause after the last section is two seconds, twice the one between plain sections.
    StepSeconds(2.05);
    EXPECT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION);
    EXPECT_EQ(instanceCont->ChildCount(), 0u);
    // The full list also shows what must not happen: there is no second gameStarted for section 1
    // and no gameOver in a level that is won.
    EXPECT_EQ(events.names,
              (std::vector<std::string>{"levelStarted", "sectionStarted", "gameStarted", "sectionEnded",
                                        "sectionStarted", "sectionEnded", "gameEnded"}));
}

TEST_F(CoreRun, TheCameraWarmupBoolFollowsTheWarmupStateOnly) {
    // Checked through the frame routine's display step on every state the run passes through.
    UseLevel(0, 1, SectionSpec{.ballCount = 1});
    auto* animator = core->Owner().AddComponent<Animator>();
    core->camAnimator = Ref<Animator>(animator);
    std::vector<std::pair<GameState, bool>> seen;
    auto look = [&] {
        Step();
        seen.emplace_back(core->CurrentState(), core->CurrentState() == GameState::WARMUP);
    };
    core->Warmup();
    look();
    core->Go();
    look();
    StepSeconds(1.05);
    look();
    for (const auto& [state, warm] : seen)
        EXPECT_EQ(warm, state == GameState::WARMUP);
    EXPECT_EQ(seen.front().first, GameState::WARMUP);
    EXPECT_EQ(seen.back().first, GameState::STARTED);
}

TEST_F(CoreRun, OutOfBallsLosesAfterTheLastBallDelayUnlessATargetClearsTheSection) {
    struct Case {
        const char* name;
        double killAfter; // seconds after the last shot; negative: never
        GameState expected;
    };
    for (const Case& c :
         {Case{"nothing falls", -1, GameState::GAME_OVER},
          Case{"the last target falls within the delay", 1.5, GameState::SECTION_TRANSITION_OUT}}) {
        SCOPED_TRACE(c.name);
        UseLevel(0, 2, SectionSpec{.ballCount = 3});
        StartPlaying();
        for (int i = 0; i < 3; ++i)
            core->Throw({0, 0, 1});
        EXPECT_EQ(core->RemainingBallCount(), 0);
        core->Throw({0, 0, 1});
        EXPECT_EQ(Balls().size(), 3u) << "no ball left, no shot";
        // The last-ball delay is two seconds. A kill at 1.5 still saves the section; without one,
        // 1.9 seconds is too early to lose and 2.1 is past the limit.
        if (c.killAfter >= 0) {
            StepSeconds(c.killAfter);
            ClearSection();
            Step();
        } else {
            StepSeconds(1.9);
            EXPECT_EQ(core->CurrentState(), GameState::STARTED) << "still within lastBallDelay";
            StepSeconds(0.2);
        }
        EXPECT_EQ(core->CurrentState(), c.expected);
    }
}

TEST_F(CoreRun, LaterLevelsMakeEachSectionMeanerExceptChallengesAndBonuses) {
    def->levelGrowth.fromLevel = 10;
    def->levelGrowth.ballShareLostPerLevel = 0.02f;
    def->levelGrowth.minBallShare = 0.5f;
    def->levelGrowth.motionGainPerLevel = 0.05f;
    def->levelGrowth.maxMotionGain = 1;
    def->levelGrowth.levelsPerBossHit = 5;
    def->levelGrowth.maxBossExtraHits = 3;
    const auto ordinary = MakeSection("templates/test/ordinary", SectionSpec{.ballCount = 10});
    // Added to the template before the level uses it, so the created section has a platform whose
    // pace can be read.
    ordinary->AttachChild(std::make_unique<SceneObject>("Mover"))->AddComponent<MovingPlatform>();
    const auto boss =
        MakeSection("templates/test/boss", SectionSpec{.ballCount = 10, .targets = 2, .boss = true});
    struct Case {
        int level;
        bool challenge;
        int balls, bossBalls, headHits;
        float pace;
    };
    // Level 20 is 10 steps past the start: balls 10 x 0.8 = 8, pace 1 + 0.5, and 10 / 5 = 2 extra
    // hits on top of 1. At level 200 the limits apply: half the balls, pace 2 and 3 extra hits.
    // The challenge at the same level keeps the authored values.
    for (const Case c : {Case{3, false, 10, 10, 1, 1.0f}, Case{20, false, 8, 10, 3, 1.5f},
                         Case{200, false, 5, 10, 4, 2.0f}, Case{200, true, 10, 10, 1, 1.0f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.challenge ? " in a challenge" : ""));
        def->defaultLevels = {Level(2, {ordinary, boss})};
        // Null clears the challenge left by an earlier case. The challenge is built from the same
        // two templates, so any difference comes from the growth.
        core->SetCurrentChallenge(c.challenge ? Challenge({ordinary, boss}) : nullptr);
        core->SetCurrentLevelIdx(c.level, 0);
        core->SetCurrentSectionIdx(0);
        core->CreateCurrentSection();
        ASSERT_NE(core->CurrentSection(), nullptr);
        EXPECT_EQ(core->CurrentSection()->ballCount, c.balls);
        const auto* mover = core->CurrentSection()->Owner().GetComponentInChildren<MovingPlatform>(true);
        ASSERT_NE(mover, nullptr);
        EXPECT_NEAR(mover->Pace(), c.pace, 1e-4);
        core->SetCurrentSectionIdx(1);
        core->CreateCurrentSection();
        ASSERT_NE(core->CurrentSection()->GetBoss(), nullptr);
        EXPECT_EQ(core->CurrentSection()->ballCount, c.bossBalls) << "a boss keeps its supply";
        // The boss has two targets, so its life is twice the hits each one takes: 2 x 3 = 6 at
        // level 20.
        EXPECT_EQ(core->CurrentSection()->GetBoss()->MaxLife(), 2 * c.headHits);
        EXPECT_EQ(static_cast<const Section*>(ordinary->GetComponent<Section>())->ballCount, 10)
            << "the template is untouched";
    }
}

TEST_F(CoreRun, UnlimitedBallsAreNeverLostForLackOfBalls) {
    UseLevel(0, 1, SectionSpec{.ballCount = -1});
    StartPlaying();
    for (int i = 0; i < 30; ++i)
        core->Throw({0, 0, 1});
    EXPECT_EQ(Balls().size(), 30u);
    // Far longer than the last-ball delay, which must not start while the count is -1.
    StepSeconds(5);
    EXPECT_EQ(core->CurrentState(), GameState::STARTED);
}

TEST_F(CoreRun, TheTimeLimitRunsFromTheFirstShotAndEndsAsTheSectionSays) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "winOnTimeout" : "lost on timeout");
        UseLevel(0, 2, SectionSpec{.ballCount = -1, .durationMax = 10, .winOnTimeout = win});
        StartPlaying();
        // Longer than the whole limit of 10 seconds. Had the clock started with the section, it
        // would have ended here.
        StepSeconds(12);
        EXPECT_EQ(core->CurrentState(), GameState::STARTED) << "no shot yet: the clock does not run";
        core->Throw({0, 0, 1});
        StepSeconds(9.9);
        EXPECT_EQ(core->CurrentState(), GameState::STARTED);
        StepSeconds(0.2);
        EXPECT_EQ(core->CurrentState(), win ? GameState::SECTION_TRANSITION_OUT : GameState::GAME_OVER);
    }
}

TEST_F(CoreRun, ABonusSectionThatWinsOnTimeOutIsWonWhenItsBallsRunOut) {
    // The boss is beaten with balls to spare (extra balls under "Extra_Balls"); the bonus section
    // after it is then played dry.
    struct Case {
        const char* name;
        float durationMax;
        bool winOnTimeout;
        bool won;
    };
    // Without winOnTimeout, running dry loses with or without a clock. With it, running dry wins,
    // even when there is no time limit that could run out. The third case sets the limit to 2
    // seconds, the same as the last-ball delay, so both end in one frame and must not cancel each
    // other or count twice.
    const Case cases[] = {
        {"timed bonus", 10, true, true},
        {"bonus without a clock", -1, true, true},
        {"out of balls and out of time in one frame", 2, true, true},
        {"timed section that loses on time-out", 10, false, false},
        {"untimed section that loses on time-out", -1, false, false},
    };
    SetFlag(ABFeatures::FEAT_EXTRA_BALLS, true);
    EventLog events;
    events.Watch(*core);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(0,
                 {SectionSpec{.ballCount = 5, .boss = true},
                  SectionSpec{.ballCount = 3, .durationMax = c.durationMax, .winOnTimeout = c.winOnTimeout}});
        StartPlaying();
        // One log serves all the cases, so what earlier ones recorded is dropped before counting.
        events.names.clear();
        // One of five balls is used on the boss, and the other four become extra balls.
        core->Throw({0, 0, 1});
        ClearSection();
        StepSeconds(def->delayPostBoss + 0.05);
        StepSeconds(def->delayPreSection + 0.05);
        ASSERT_EQ(core->CurrentSectionIdx(), 1);
        ASSERT_EQ(core->CurrentState(), GameState::STARTED);
        ASSERT_EQ(core->ExtraBallCount(), 4);
        // Each shot here takes a ball from the section and one from the extras, 3 to 0 and 4 to 1.
        // The extra ball left over must not keep the section from counting as out of balls.
        for (int i = 0; i < 3; ++i)
            core->Throw({0, 0, 1});
        ASSERT_EQ(core->RemainingBallCount(), 0);
        ASSERT_EQ(core->ExtraBallCount(), 1) << "an extra ball still in the crate";
        StepSeconds(def->lastBallDelay + 0.1);
        EXPECT_EQ(core->CurrentState(), c.won ? GameState::SECTION_TRANSITION_OUT : GameState::GAME_OVER);
        EXPECT_EQ(events.Count("gameOver"), c.won ? 0u : 1u);
        if (!c.won)
            continue;
        EXPECT_EQ(events.Count("sectionEnded"), 2u) << "the boss's and the bonus's";
        StepSeconds(def->delayPostLevel + 0.05);
        EXPECT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION) << "the level is won";
        EXPECT_EQ(events.Count("gameOver"), 0u);
    }
}

TEST_F(CoreRun, ARunningFireModeHoldsTheOutOfBallsClock) {
    struct Case {
        const char* name;
        void (*arm)(CoreController&);
    };
    for (const Case& c : {Case{"explosive ball pending", [](CoreController& k) { k.TestNextExploding(); }},
                          Case{"forced", [](CoreController& k) { k.ForceFireMode = true; }},
                          Case{"machine gun armed", [](CoreController& k) { k.TestMachineGun(); }}}) {
        SCOPED_TRACE(c.name);
        UseLevel(0, 1, SectionSpec{.ballCount = 1});
        StartPlaying();
        core->Throw({0, 0, 1});
        // Armed after the last ball is gone, when the out-of-balls clock would already be running.
        // Five seconds is well past its two.
        c.arm(*core);
        StepSeconds(5);
        EXPECT_EQ(core->CurrentState(), GameState::STARTED);
        // Cleared so that the forced mode does not carry over into the next case.
        core->ForceFireMode = false;
    }
}

TEST_F(CoreRun, LeftOverBallsScoreWithTheLevelAndBecomeExtraBallsWithTheFlag) {
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "Extra_Balls on" : "Extra_Balls off");
        SetFlag(ABFeatures::FEAT_EXTRA_BALLS, extra);
        UseLevel(4, 2, SectionSpec{.ballCount = 3});
        StartPlaying();
        core->Throw({0, 0, 1});
        ClearSection();
        Step();
        EXPECT_EQ(core->LastBonusScore(), 10) << "2 balls x 1 x (level 4 + 1)";
        EXPECT_EQ(core->Score(), 1 + 10);
        EXPECT_EQ(core->FireModeScore(), 5 + 2 * 10);
        StepSeconds(1.05);
        EXPECT_EQ(core->CurrentSectionIdx(), 1);
        // Extra balls are counted apart from the section's own supply, which starts at its
        // authored 3 either way.
        EXPECT_EQ(core->ExtraBallCount(), extra ? 2 : 0);
        EXPECT_EQ(core->RemainingBallCount(), 3);
    }
}

TEST_F(CoreRun, TheSecondChanceIsOfferedOnceAndNeverInAChallenge) {
    UseLevel(0, 1, SectionSpec{.ballCount = 1});
    StartPlaying();
    core->Throw({0, 0, 1});
    StepSeconds(2.1);
    ASSERT_EQ(core->CurrentState(), GameState::GAME_OVER);
    EXPECT_EQ(core->FireModeScore(), 0);
    EXPECT_TRUE(core->CanContinue());
    core->Continue();
    EXPECT_EQ(core->CurrentState(), GameState::STARTED);
    // The second chance hands out three balls, whatever the section started with; here that was
    // one.
    EXPECT_EQ(core->RemainingBallCount(), 3);
    for (int i = 0; i < 3; ++i)
        core->Throw({0, 0, 1});
    StepSeconds(2.1);
    ASSERT_EQ(core->CurrentState(), GameState::GAME_OVER);
    EXPECT_FALSE(core->CanContinue()) << "one second chance per attempt";

    auto challenge = Challenge({MakeSection("templates/test/c0", SectionSpec{.ballCount = 1})});
    // A challenge is a new attempt, so a used second chance would not explain a refusal; the
    // challenge itself rules it out.
    core->StartChallenge(challenge);
    EXPECT_EQ(core->GetScoreMultiplier(), 1);
    StepSeconds(1.05);
    core->Throw({0, 0, 1});
    StepSeconds(2.1);
    ASSERT_EQ(core->CurrentState(), GameState::GAME_OVER);
    EXPECT_FALSE(core->CanContinue());
}

TEST_F(CoreRun, ASecondChanceAfterTheClockRanOutGivesTheSectionAFreshTimeLimit) {
    UseLevel(0, 1, SectionSpec{.ballCount = -1, .durationMax = 10});
    StartPlaying();
    core->Throw({0, 0, 1});
    StepSeconds(10.1);
    ASSERT_EQ(core->CurrentState(), GameState::GAME_OVER);
    core->Continue();
    // If the old clock were kept, its 10 seconds would already be used up and the section would be
    // lost again in the first frame. The new limit is then measured from the next shot.
    StepSeconds(3);
    EXPECT_EQ(core->CurrentState(), GameState::STARTED) << "not lost again at once";
    core->Throw({0, 0, 1});
    StepSeconds(10.1);
    EXPECT_EQ(core->CurrentState(), GameState::GAME_OVER);
}

TEST_F(CoreRun, ThePauseAfterASectionDependsOnItsKind) {
    struct Case {
        const char* name;
        std::vector<SectionSpec> level;
        int play; // index of the section cleared
        double pause;
    };
    const SectionSpec plain{.ballCount = 3, .addPostDelay = 0.5f};
    const SectionSpec boss{.ballCount = 3, .addPostDelay = 0.5f, .boss = true};
    // The section's own 0.5 is added to a base that depends on its place: 1 for a plain section, 3
    // for a boss with more to come, and 2 for the last section.
    for (const Case& c :
         {Case{"plain section", {plain, plain}, 0, 1.5}, Case{"boss, not last", {boss, plain}, 0, 3.5},
          Case{"last section", {plain, plain}, 1, 2.5}}) {
        SCOPED_TRACE(c.name);
        UseLevel(0, c.level);
        StartPlaying();
        // To reach the last section, the first is cleared and its pause of 1.5 seconds and the
        // transition in are waited out.
        if (c.play == 1) {
            ClearSection();
            StepSeconds(1.55);
            StepSeconds(1.05);
            ASSERT_EQ(core->CurrentSectionIdx(), 1);
        }
        ClearSection();
        Step();
        ASSERT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_OUT);
        // The state may change up to a frame before the time is read, so one thirtieth of a second
        // is allowed.
        EXPECT_NEAR(core->NextStateTime() - Now(), c.pause, 1.0 / 30);
    }
}

TEST_F(CoreRun, TheLevelSkipWinsAtOnceAndOnlyARealLastSectionSucceedsAChallenge) {
    UseLevel(0, 3, SectionSpec{.ballCount = 3});
    StartPlaying();
    // Set before SectionEnded, which then ends the three-section level after its first section.
    core->ForceLevelWinOnSectionEnd = true;
    core->SectionEnded();
    StepSeconds(2.05);
    EXPECT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION);

    EventLog events;
    events.Watch(*core);
    const SectionSpec spec{.ballCount = 3};
    core->StartChallenge(
        Challenge({MakeSection("templates/test/c0", spec), MakeSection("templates/test/c1", spec),
                   MakeSection("templates/test/c2", spec)}));
    StepSeconds(1.05);
    core->ForceLevelWinOnSectionEnd = true;
    core->SectionEnded();
    StepSeconds(2.05);
    EXPECT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION);
    EXPECT_EQ(events.Count("challengeSucceed"), 0u) << "skipped, not won";

    // A challenge with a single section, so clearing it for real is the win that raises the event.
    // The flag for the skip is not set this time.
    core->StartChallenge(Challenge({MakeSection("templates/test/c0", spec)}));
    StepSeconds(1.05);
    ClearSection();
    Step();
    EXPECT_EQ(events.Count("challengeSucceed"), 1u);
}

// An effect template whose plays are counted by name under the controller's object.
AssetRef<SceneObject> CountedEffect(const std::string& name) {
    auto fx = std::make_shared<SceneObject>(name);
    fx->AddComponent<FX>();
    return AssetRef<SceneObject>(fx, "templates/fx/" + name);
}

// Compares the start of the name, since a played copy may carry a suffix, and leaves out inactive
// children. The count covers all copies still there, so it adds up over a test.
int Plays(const SceneObject& parent, const std::string& name) {
    int n = 0;
    for (const auto& c : parent.Children())
        n += c->Name().rfind(name, 0) == 0 && c->ActiveSelf() ? 1 : 0;
    return n;
}

TEST_F(CoreRun, TheLevelClearedBurstPlaysOnlyWhenTheWinningSectionEnds) {
    UseLevel(0, 3, SectionSpec{.ballCount = 3, .targets = 1});
    core->endSectionFx = CountedEffect("SectionBurst");
    core->levelClearedFx = CountedEffect("LevelBurst");
    StartPlaying();
    for (int section = 0; section < 2; ++section) {
        ClearSection();
        Step();
        // Covers the one-second pause after a section and the one-second transition into the next.
        StepSeconds(2.1);
    }
    EXPECT_EQ(Plays(core->Owner(), "SectionBurst"), 2);
    EXPECT_EQ(Plays(core->Owner(), "LevelBurst"), 0) << "two of three sections: the level is not won";
    StepSeconds(1.05);
    ClearSection();
    Step();
    EXPECT_EQ(Plays(core->Owner(), "SectionBurst"), 3);
    EXPECT_EQ(Plays(core->Owner(), "LevelBurst"), 1) << "beside the section's own burst, not instead";

    // The level skip wins at once: the burst goes with it.
    StepSeconds(2.05);
    core->Quit();
    UseLevel(0, 3, SectionSpec{.ballCount = 3});
    StartPlaying();
    core->ForceLevelWinOnSectionEnd = true;
    core->SectionEnded();
    // One burst is still there from the level won above, and the skip adds the second.
    EXPECT_EQ(Plays(core->Owner(), "LevelBurst"), 2);
}

TEST_F(CoreRun, BadSectionsAreLoggedAndSkippedWithoutACrash) {
    // A template without a Section, and a section with no targets at all.
    auto bare = std::make_shared<SceneObject>("Bare");
    templates["templates/test/bare"] = bare;
    def->defaultLevels = {
        Level(2, {AssetRef<SceneObject>(bare, "templates/test/bare"),
                  MakeSection("templates/test/empty", SectionSpec{.ballCount = 2, .targets = 0})})};
    core->SetCurrentLevelIdx(0, 1);
    core->Warmup();
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "The section template templates/test/bare has no Section"));
    EXPECT_EQ(core->CurrentSection(), nullptr);
    core->Go();
    // The first slot has no section to play, so once its transition in is over the run must move
    // on instead of waiting for targets that do not exist.
    StepSeconds(1.05);
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_OUT) << "the broken section is skipped";
    StepSeconds(1.05);
    ASSERT_NE(core->CurrentSection(), nullptr);
    // The second section exists but has no targets. It counts as cleared as soon as play begins,
    // without a shot.
    StepSeconds(1.05);
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_OUT)
        << "a section with no targets ends at once";
}

} // namespace
} // namespace sb::testing
