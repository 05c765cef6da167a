// The in-game screen's own additions over a real run: the currency counter and its flying coins, the
// overlays a run starts with, the back button during a run, fixed level seeds, and second presses.
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/services/ABFeatures.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/ui/UIConfirmPopup.h"
#include "src/ui/UICoreGame.h"
#include "src/ui/UIHud.h"
#include "src/ui/UILevelCleared.h"
#include "src/ui/UIMoveToTarget.h"
#include "tests/src/screens/ScreensFixture.h"

#include <algorithm>

namespace sb::testing {
namespace {

// Joins the in-game screen, its question on leaving and a HUD with a coin counter, all built by
// hand, to the fixture's game. The prefabs are small templates made in memory, and the objects
// that are placed on screen get a RectTransform because the coins and overlays are positioned by
// it.
class InGameTest : public ScreensTest {
protected:
    InGameTest() {
        SetFlag(ABFeatures::FEAT_CURRENCIES, true);
        SetFlag(ABFeatures::FEAT_CURRENCIES_DOUBLE, true);
        screen = AddMenu<UICoreGame>("CoreGame");
        screen->Owner().AddComponent<RectTransform>();
        spawn = Obj("Spawn", &screen->Owner());
        spawn->AddComponent<RectTransform>();
        screen->spawnContainer = Ref<SceneObject>(spawn);
        screen->levelStartPrefab = Template("templates/test/start");
        screen->scorePrefab = Template("templates/test/score");
        confirm = AddMenu<UIConfirmPopup>("Confirm");
        screen->confirmBack = Ref<UIConfirmPopup>(confirm);
        rootController->coreGame = Ref<UIMenu>(screen);
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();

        SceneObject* hudObject = Obj("Hud", root);
        hudObject->AddComponent<RectTransform>();
        hud = hudObject->AddComponent<UIHud>();
        hud->app = Ref<AppController>(app);
        cont = Obj("Currency", hudObject);
        cont->AddComponent<RectTransform>();
        hud->currencyCont = Ref<SceneObject>(cont);
        hud->currencies = Ref<UI::UIIncrementableCounter>(Counter("Value", cont));
        hud->currencies->Owner().AddComponent<RectTransform>();
        SceneObject* coins = Obj("Coins", hudObject);
        coins->AddComponent<RectTransform>();
        hud->coinsCont = Ref<SceneObject>(coins);
        // The landing point shares the container with the coins, which is why Coins leaves it out
        // by name.
        SceneObject* landing = Obj("Landing", coins);
        landing->AddComponent<RectTransform>();
        hud->coinTarget = Ref<SceneObject>(landing);
        // The coins do not start by themselves, so the HUD decides when each one leaves. The
        // flight of half a second is the delay the counter is later expected to wait.
        hud->coinPrefab = Template("templates/test/coin", [](SceneObject& t) {
            t.AddComponent<RectTransform>();
            auto* move = t.AddComponent<UI::UIMoveToTarget>();
            move->autoStart = false;
            move->animDuration = 0.5f;
        });
    }
    // Stores the template under its path and names it after the last part, so
    // "templates/test/start" becomes "start", the name Overlays reports. A path without a slash
    // would be kept whole, as npos + 1 is 0.
    AssetRef<SceneObject> Template(
        const std::string& path, const std::function<void(SceneObject&)>& make = [](SceneObject& t) {
            t.AddComponent<RectTransform>();
        }) {
        auto t = std::make_shared<SceneObject>(path.substr(path.rfind('/') + 1));
        make(*t);
        templates[path] = t;
        return AssetRef<SceneObject>(t, path);
    }
    // Lists the names in child order, which is also the drawing order: a later one lies on top of
    // an earlier one.
    std::vector<std::string> Overlays() const {
        std::vector<std::string> out;
        for (const auto& c : spawn->Children())
            if (c->ActiveSelf())
                out.push_back(c->Name());
        return out;
    }
    // Coins that have gone back to the pool are inactive and do not count.
    std::size_t Coins() const {
        std::size_t n = 0;
        for (const auto& c : hud->coinsCont->Children())
            if (c->ActiveSelf() && c->Name() != "Landing")
                ++n;
        return n;
    }
    std::int64_t Banked() { return Data().inventory.GetCount(SavedDataTUType::CURRENCY); }

    UICoreGame* screen = nullptr;
    UIConfirmPopup* confirm = nullptr;
    UIHud* hud = nullptr;
    SceneObject *spawn = nullptr, *cont = nullptr;
};

TEST_F(InGameTest, TheCurrencyCounterCountsUpFromZeroAndFollowsTheBalance) {
    Data().inventory.SetCount(SavedDataTUType::CURRENCY, 250);
    // One second is slow enough for the counter to be still near zero after the first frame, and
    // short enough to be done within the two seconds stepped below.
    hud->currencies->incDuration = 1;
    ActivateAll();
    Step();
    EXPECT_LT(hud->currencies->currentValue, 10) << "counts up from 0 at start";
    EXPECT_EQ(hud->currencies->targetValue, 250);
    EXPECT_TRUE(cont->ActiveSelf());
    app->Rich();
    // The 250 from before plus 100000.
    EXPECT_EQ(hud->currencies->targetValue, 100250) << "every change of the balance";
    StepSeconds(2);
    EXPECT_EQ(hud->currencies->currentValue, 100250);
    SetFlag(ABFeatures::FEAT_CURRENCIES, false);
    // Changing the flag alone tells the HUD nothing; the event makes it read the flag again.
    app->onCohortChanged.Invoke();
    EXPECT_EQ(hud->currencies->currentValue, 0) << "a cohort change counts up again";
    EXPECT_FALSE(cont->ActiveSelf()) << "hidden without the currency feature";
}

// Follows one flight from launch to landing and looks at the counter's delay on both sides of it.
TEST_F(InGameTest, BankedCoinsFlyToTheCounterWhichCountsAsTheyLand) {
    ActivateAll();
    Step();
    SceneObject* from = Obj("From", root);
    from->AddComponent<RectTransform>();
    hud->FlyCoins(*from, 0);
    EXPECT_EQ(Coins(), 0u) << "nothing flies for nothing";
    hud->FlyCoins(*from, 40);
    EXPECT_EQ(Coins(), static_cast<std::size_t>(hud->maxFlyingCoins)) << "a handful, not forty";
    EXPECT_EQ(hud->CoinsInFlight(), hud->maxFlyingCoins);
    // Any change of the balance will do here, as the point is how long the counter waits while
    // coins are in the air.
    app->Rich();
    EXPECT_NEAR(hud->currencies->delay, 0.5, 0.02) << "the count waits for the first coin";
    // Half a second of flight, one interval for each coin, since they leave one after another, and
    // 0.3 seconds to spare.
    StepSeconds(0.5 + hud->coinInterval * static_cast<float>(hud->maxFlyingCoins) + 0.3);
    EXPECT_EQ(Coins(), 0u) << "every coin landed and went back to its pool";
    EXPECT_EQ(hud->CoinsInFlight(), 0);
    app->Poor();
    EXPECT_EQ(hud->currencies->delay, 0) << "later changes count at once";
}

// Both buttons are pressed twice: a second doubling would give 160 instead of 80, and a second
// continue would bank the amount again.
TEST_F(InGameTest, TheLevelClearedPanelBanksOnceAndDoublesOnce) {
    UseLevel(0, 1, SectionSpec{});
    ActivateAll();
    app->Go();
    core->onWinCurrency.Invoke(40);
    SceneObject* o = Obj("Panel", spawn);
    o->AddComponent<RectTransform>();
    auto* panel = o->AddComponent<UILevelCleared>();
    panel->appController = Ref<AppController>(app);
    panel->currencyWon = Ref<UI::UIIncrementableCounter>(Counter("Won", o));
    panel->currencyWon->Owner().AddComponent<RectTransform>();
    panel->Setup();
    panel->DoubleDurrency();
    panel->DoubleDurrency(); // a second press after the video
    EXPECT_EQ(app->PendingCurrency(), 80) << "doubled once";
    // The second press must not play another video either, which the amount alone would not
    // reveal.
    EXPECT_EQ(std::count(sdk.rewardedShown.begin(), sdk.rewardedShown.end(), "double_pending_currency"), 1);
    panel->Continue();
    panel->Continue();
    EXPECT_EQ(Banked(), 80) << "banked once";
    EXPECT_EQ(Coins(), static_cast<std::size_t>(hud->maxFlyingCoins))
        << "the banked coins fly to the counter";
}

TEST_F(InGameTest, ANewRunsScoreReadsZeroAtOnce) {
    screen->score = Ref<UI::UIIncrementableCounter>(Counter("Score", &screen->Owner()));
    UseLevel(0, 1, SectionSpec{});
    ActivateAll();
    StartPlaying();
    screen->score->Init(50); // what the last run showed
    // No frame passes between leaving, starting and the check, so a score that merely begins to
    // count down would still read about 50.
    app->Quit();
    app->Go();
    EXPECT_EQ(screen->score->currentValue, 0) << "not counting down from the last run";
}

// Show clears overlays left from earlier frames but keeps those spawned in its own frame.
// Otherwise the banner would be wiped by the very Show that opens the run.
TEST_F(InGameTest, TheLevelStartBannerOfARunIsSeenAndOldOverlaysGo) {
    UseLevel(0, 2, SectionSpec{});
    ActivateAll();
    app->Go();
    EXPECT_EQ(Overlays(), std::vector<std::string>{"start"}) << "spawned and shown in one frame: kept";
    StepSeconds(def->delayPreSection + 0.05);
    screen->OnScore(10, nullptr, false);
    EXPECT_EQ(Overlays().size(), 2u);
    // Lets a frame pass, so that both overlays are old by the time Show is called.
    Step();
    screen->Show(); // a later Show (the second chance) clears what the run left
    Step();
    EXPECT_TRUE(Overlays().empty());
}

// The congratulation is spawned after the panel but has to be placed below it, so the order of the
// children is what counts here.
TEST_F(InGameTest, TheLastCongratulationGoesBeneathTheLevelClearedPanel) {
    screen->niceMessages = {"nice_0", "nice_1"};
    screen->nicePrefab = Template("templates/test/nice", [](SceneObject& t) {
        t.AddComponent<RectTransform>();
        t.AddComponent<UI::TextWrapper>();
    });
    screen->levelClearedPrefab = Template("templates/test/cleared", [](SceneObject& t) {
        t.AddComponent<RectTransform>();
        t.AddComponent<UILevelCleared>();
    });
    // The panel template has no currency counter or double button, so the feature is turned off
    // for it.
    SetFlag(ABFeatures::FEAT_CURRENCIES, false);
    UseLevel(0, 2, SectionSpec{.ballCount = 5});
    ActivateAll();
    StartPlaying();
    // The order of a last section's end: the application controller's level-cleared event comes
    // first, then the section's end with the balls left.
    screen->OnLevelCleared();
    screen->OnSectionEnded();
    // The banner from the start of the run is still there, which makes three overlays and puts the
    // congratulation at index 1.
    const std::vector<std::string> shown = Overlays();
    ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[1], "nice");
    EXPECT_EQ(shown[2], "cleared") << "the panel stays on top";
}

// The same button opens the question, closes it and does nothing of the kind after the run is
// lost, so the three presses have to come in this order.
TEST_F(InGameTest, TheBackButtonAsksDuringARunAndCancelsTheQuestion) {
    UseLevel(0, 1, SectionSpec{});
    ActivateAll();
    StartPlaying();
    ASSERT_TRUE(screen->Owner().ActiveSelf());
    Back();
    EXPECT_TRUE(confirm->Owner().ActiveSelf()) << "leaving is asked first";
    Back();
    EXPECT_FALSE(confirm->Owner().ActiveSelf()) << "back on the question cancels it";
    EXPECT_EQ(core->CurrentState(), GameState::STARTED);
    core->GameOver();
    Step();
    Back();
    EXPECT_FALSE(confirm->Owner().ActiveSelf()) << "at game over the back button does not ask";
}

// Fixing the seeds must act on the level already prepared, so seed 0 is expected without starting
// a run first.
TEST_F(InGameTest, FixedSeedsPrepareTheWarmUpAgainAndEveryLaterLevel) {
    UseLevel(0, 1, SectionSpec{});
    UseLevel(1, 1, SectionSpec{});
    ActivateAll();
    Step();
    app->FixSeeds();
    EXPECT_EQ(core->LevelSeed(), 0);
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
    // Moves on to index 1, and quitting then prepares that level, which shows that the fixed seed
    // lasts beyond the level it was set on.
    app->IncLevel();
    app->Quit();
    EXPECT_EQ(core->CurrentLevelIdx(), 1);
    EXPECT_EQ(core->LevelSeed(), 0) << "the next level too";
}

// The wrapper has to keep a text set before its object ever woke and pass it to the label on
// activation, or the label would come up without it.
TEST_F(InGameTest, ATextSetWhileHiddenIsShownOnceTheLabelIsShown) {
    SceneObject* o = Obj("Label", root);
    o->AddComponent<RectTransform>();
    auto* label = o->AddComponent<TextLabel>();
    auto* wrapper = o->AddComponent<UI::TextWrapper>();
    wrapper->SetText("1234"); // the root is still inactive
    ActivateAll();
    EXPECT_EQ(label->Text(), "1234");
}

} // namespace
} // namespace sb::testing
