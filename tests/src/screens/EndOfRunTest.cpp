// The game-over screen's timed second chance and retry, and the level-cleared panel's counted,
// doubled and banked currency.
#include "src/services/ABFeatures.h"
#include "src/ui/UIGameOver.h"
#include "src/ui/UILevelCleared.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

// The fixture wires a UIGameOver by hand out of bare scene objects and hands it to the root
// controller beside the main and in-game menus, so that the state changes of the real core show
// and hide it. Each test activates the scene itself, since flags and challenges have to be set
// before that.
class GameOverTest : public ScreensTest {
protected:
    GameOverTest() {
        // Timer and gauge expectations derive from these five seconds: 2.5 seconds in, the timer
        // reads 3 and the gauge stands at one half.
        def->continueDuration = 5;
        // With two targets, killing one scores a hit without clearing the section, so the run can
        // still be lost.
        UseLevel(0, 1, SectionSpec{.targets = 2});
        main = AddMenu<UIMenu>("Main");
        coreGame = AddMenu<UIMenu>("CoreGame");
        gameOver = AddMenu<UIGameOver>("GameOver");
        SceneObject* o = &gameOver->Owner();
        gameOver->scoreCounter = Ref<UI::UIIncrementableCounter>(Counter("Score", o));
        gameOver->levelCounter = Ref<UI::UIIncrementableCounter>(Counter("Level", o));
        gameOver->continueTimer = Ref<UI::UIIncrementableCounter>(Counter("Timer", o));
        gameOver->continueBallCount = Ref<UI::UIIncrementableCounter>(Counter("Balls", o));
        continueBtn = Obj("Continue", o);
        retry = Obj("Retry", o);
        gauge = Obj("Gauge", o)->AddComponent<Image>();
        gameOver->continueBtn = Ref<SceneObject>(continueBtn);
        gameOver->retryButton = Ref<SceneObject>(retry);
        gameOver->continueGauge = Ref<Image>(gauge);
        rootController->mainMenu = Ref<UIMenu>(main);
        rootController->coreGame = Ref<UIMenu>(coreGame);
        rootController->gameOver = Ref<UIMenu>(gameOver);
    }
    // Plays up to a lost run. The extra 0.05 seconds carry the clock past the delay before the
    // section, so the target is there to be killed, and the last step gives the screen one frame
    // to react. Call it only after ActivateAll.
    void LoseNow() {
        app->Go();
        StepSeconds(def->delayPreSection + 0.05);
        KillTarget(0);
        core->GameOver();
        Step();
    }
    std::int64_t Timer() const { return gameOver->continueTimer->currentValue; }

    UIMenu *main = nullptr, *coreGame = nullptr;
    UIGameOver* gameOver = nullptr;
    SceneObject *continueBtn = nullptr, *retry = nullptr;
    Image* gauge = nullptr;
};

// The run is lost by hand here instead of through LoseNow, because LoseNow ends with a step and
// the very first reading of the timer would be gone.
TEST_F(GameOverTest, TheOfferCountsDownThenGivesWayToRetry) {
    ActivateAll();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    KillTarget(0);
    core->GameOver();
    // The frame of showing reads the duration + 1.
    gameOver->RefreshOffer();
    // The timer reads the whole seconds left plus one: 5 left gives 6, 4.9 left gives 5, 2.5 left
    // gives 3 and 0.5 left gives 1.
    EXPECT_EQ(Timer(), 6);
    EXPECT_TRUE(continueBtn->ActiveSelf());
    EXPECT_EQ(gameOver->scoreCounter->targetValue, core->Score());
    EXPECT_EQ(gameOver->levelCounter->currentValue, 1);
    EXPECT_EQ(gameOver->continueBallCount->currentValue, 3);
    EXPECT_EQ(sdk.rewardedButtons.back(), "GameOver_Continue");
    struct Case {
        double at; // seconds since shown
        bool offer;
        std::int64_t timer;
    };
    // The cases are measured from the moment the screen was shown, which is later than the start
    // of the test.
    const double shown = gameOver->showTime;
    for (const Case c : {Case{0.1, true, 5}, Case{2.5, true, 3}, Case{4.5, true, 1}, Case{5.1, false, 1}}) {
        SCOPED_TRACE(c.at);
        // Stepping by the difference to an absolute time keeps the overshoot of one case from
        // adding to the next.
        StepSeconds(shown + c.at - Now());
        EXPECT_EQ(continueBtn->ActiveSelf(), c.offer);
        EXPECT_EQ(retry->ActiveSelf(), !c.offer);
        EXPECT_EQ(Timer(), c.timer);
        if (c.offer) {
            // The gauge fills with the share of time used, so 2.5 of 5 seconds gives 0.5. The
            // tolerance of 0.05 equals a quarter of a second, which absorbs the length of a frame.
            EXPECT_NEAR(gauge->FillAmount(), c.at / 5, 0.05);
        }
    }
    gated.videoAvailable = true;
    Step();
    EXPECT_FALSE(continueBtn->ActiveSelf()) << "once the time is out the offer is gone for good";
}

// The countdown goes on while the offer is hidden. About two of the five seconds pass without a
// video, so the offer comes back with slightly under three left and reads 3, not 5.
TEST_F(GameOverTest, AMissingVideoHidesTheOfferOnlyWhileItIsMissing) {
    gated.videoAvailable = false;
    ActivateAll();
    LoseNow();
    EXPECT_FALSE(continueBtn->ActiveSelf());
    EXPECT_TRUE(retry->ActiveSelf());
    StepSeconds(2);
    gated.videoAvailable = true;
    Step();
    EXPECT_TRUE(continueBtn->ActiveSelf());
    EXPECT_EQ(Timer(), 3);
}

// Covers the skipped video, the double tap and the second loss in one run, in that order, because
// each depends on the state the one before has left.
TEST_F(GameOverTest, TheSecondChanceResumesOnceAndIsNotOfferedAgain) {
    ActivateAll();
    LoseNow();
    sdk.videoSucceeds = false;
    gameOver->Continue();
    EXPECT_EQ(core->CurrentState(), GameState::GAME_OVER) << "a skipped video changes nothing";
    sdk.videoSucceeds = true;
    // Taken after the failed attempt and before the successful one, so the difference below
    // belongs to a single second chance. If the double tap counted, it would be 6 instead of 3.
    const int balls = core->RemainingBallCount();
    gameOver->Continue();
    gameOver->Continue(); // a double tap
    Step();
    EXPECT_EQ(core->CurrentState(), GameState::STARTED);
    EXPECT_EQ(core->RemainingBallCount(), balls + 3) << "the balls of one second chance";
    EXPECT_FALSE(gameOver->Owner().ActiveSelf());
    // The same run is lost again. The screen returns, but with retry alone, as the run has used up
    // its second chance.
    core->GameOver();
    Step();
    EXPECT_TRUE(gameOver->Owner().ActiveSelf());
    EXPECT_FALSE(continueBtn->ActiveSelf());
    EXPECT_TRUE(retry->ActiveSelf());
}

TEST_F(GameOverTest, RetryLeavesOnceAfterItsInterstitial) {
    int exits = 0;
    app->onGameExited.AddListener([&] { ++exits; });
    ActivateAll();
    // Activation may raise the exit event too, so the count starts again from zero once the
    // screens are up.
    exits = 0;
    LoseNow();
    // A held interstitial stays open until EndInterstitials, so both presses fall into the wait,
    // where a second exit could slip in.
    gated.holdInterstitials = true;
    gameOver->Retry();
    gameOver->Retry();
    EXPECT_EQ(exits, 0) << "the interstitial comes first";
    gated.EndInterstitials();
    Step();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(sdk.interstitials, 1);
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
    EXPECT_TRUE(main->Owner().ActiveSelf());
}

// Unlike a plain retry, which goes back to the main menu, a retry here must leave the player in
// the in-game screen with the same challenge.
TEST_F(GameOverTest, AChallengeOffersNoSecondChanceAndRetryReplaysIt) {
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    AddChallenge("low_a", ChallengeType::LOW_BALLS);
    ActivateAll();
    ASSERT_TRUE(app->TryStartCurrentEvent());
    // Kept for the comparison after the retry, which has to find this very challenge running
    // again.
    const auto challenge = core->CurrentChallenge();
    StepSeconds(def->delayPreSection + 0.05);
    core->GameOver();
    Step();
    EXPECT_FALSE(continueBtn->ActiveSelf());
    gameOver->Retry();
    Step();
    EXPECT_EQ(core->CurrentChallenge(), challenge);
    EXPECT_TRUE(coreGame->Owner().ActiveSelf());
    EXPECT_FALSE(main->Owner().ActiveSelf());
}

// The panel is built by ClearLevel and not in the constructor, because continuing destroys it and
// a test that loops over cases needs a new one each time. It is called directly, with no menu in
// between.
class LevelClearedTest : public ScreensTest {
protected:
    LevelClearedTest() {
        SetFlag(ABFeatures::FEAT_CURRENCIES, true);
        SetFlag(ABFeatures::FEAT_CURRENCIES_DOUBLE, true);
    }
    // A won run with 40 pending, just before the level goes up, and a fresh panel over it.
    void ClearLevel(std::int32_t won = 40) {
        // The first call brings the scene up. Later calls leave the run of the case before, so
        // that Go starts from the warm-up again.
        if (!root->ActiveSelf())
            ActivateAll();
        else
            app->Quit();
        app->Go();
        if (won > 0)
            core->onWinCurrency.Invoke(won);
        // A panel that is still alive is reused and merely set up again. After one has been
        // destroyed the caller must set this pointer to null, or the dead panel would be used
        // here.
        if (!panel) {
            panelObject = Obj("LevelCleared", nullptr);
            panel = panelObject->AddComponent<UILevelCleared>();
            panel->appController = Ref<AppController>(app);
            panel->scoreCounter = Ref<UI::UIIncrementableCounter>(Counter("Score", panelObject));
            panel->newLevelCounter = Ref<UI::UIIncrementableCounter>(Counter("Level", panelObject));
            panel->currencyWon = Ref<UI::UIIncrementableCounter>(Counter("Currency", panelObject));
            doubleBtn = Obj("Double", panelObject);
            panel->doubleCurrencyButton = Ref<SceneObject>(doubleBtn);
        }
        panel->Setup();
    }
    SceneObject* panelObject = nullptr;
    UILevelCleared* panel = nullptr;
    SceneObject* doubleBtn = nullptr;
};

TEST_F(LevelClearedTest, SetupCountsTheRunAndOffersTheDouble) {
    ClearLevel();
    EXPECT_EQ(panel->currencyWon->currentValue, 0);
    EXPECT_EQ(panel->currencyWon->targetValue, 40);
    EXPECT_EQ(panel->newLevelCounter->currentValue, 0) << "from the level index just cleared";
    EXPECT_EQ(panel->newLevelCounter->targetValue, 1);
    EXPECT_TRUE(doubleBtn->ActiveSelf());
    EXPECT_EQ(sdk.rewardedButtons.back(), "double_pending_currency");
}

TEST_F(LevelClearedTest, NoDoubleIsOfferedForNoCoins) {
    struct Case {
        std::int32_t won;
        bool offered;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.won);
        // Emptied for each case, so the size below counts the reports of this Setup alone.
        sdk.rewardedButtons.clear();
        ClearLevel(c.won);
        EXPECT_EQ(doubleBtn->ActiveSelf(), c.offered);
        EXPECT_EQ(sdk.rewardedButtons.size(), c.offered ? 1u : 0u)
            << "the button is told shown only when it is";
    }
}

// Each case leaves the panel by a double tap on continue and checks both the money and the number
// of interstitials.
TEST_F(LevelClearedTest, ContinueBanksOnceWithAnInterstitialUnlessAVideoWasJustWatched) {
    struct Case {
        const char* name;
        bool doubleFirst;
        bool videoSucceeds;
        int interstitials;
        std::int64_t banked;
    };
    // A doubled amount turns 40 into 80, and its rewarded video stands in for the interstitial. A
    // skipped video earns nothing, so 40 is banked and the interstitial is shown as in the plain
    // case.
    const Case cases[] = {
        {"plain", false, true, 1, 40},
        {"doubled", true, true, 0, 80},
        {"double skipped", true, false, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLevel();
        sdk.interstitials = 0;
        sdk.videoSucceeds = c.videoSucceeds;
        if (c.doubleFirst) {
            panel->DoubleDurrency();
            EXPECT_EQ(panel->currencyWon->targetValue, c.banked);
            EXPECT_EQ(doubleBtn->ActiveSelf(), !c.videoSucceeds) << "a doubled amount is not offered again";
        }
        // The balance carries over from case to case, so only the difference tells what this panel
        // has banked.
        const std::int64_t before = app->GetCurrencies();
        // The reference turns false when its object is destroyed, which the raw pointer could not
        // show.
        const Ref<SceneObject> shown(panelObject);
        // Holding the interstitial keeps the first press waiting while the second arrives. Without
        // the hold the two would not overlap.
        gated.holdInterstitials = true;
        panel->Continue();
        panel->Continue(); // a double tap
        gated.EndInterstitials();
        gated.holdInterstitials = false;
        EXPECT_EQ(sdk.interstitials, c.interstitials);
        EXPECT_EQ(app->GetCurrencies() - before, c.banked);
        Step();
        EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_IN) << "the next level starts at once";
        EXPECT_FALSE(shown) << "the panel is gone";
        // Makes the next ClearLevel build a new panel in place of the destroyed one.
        panel = nullptr;
    }
}

// With this flag on, continue ends in the warm-up behind the main menu, where the test above
// expects the next level's first section to come in.
TEST_F(LevelClearedTest, LevelDoneToMainAlwaysGoesBackToTheMenu) {
    SetFlag(ABFeatures::FEAT_LEVEL_DONE_TO_MAIN, true);
    int exits = 0;
    app->onGameExited.AddListener([&] { ++exits; });
    ClearLevel();
    // Exits raised while ClearLevel brought the scene up are not the ones meant here.
    exits = 0;
    panel->Continue();
    Step();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
}

} // namespace
} // namespace sb::testing
