// The title screen: what it shows on each showing, the map button's onboarding rule, and the play area.
#include "src/meta/ABFeatures.h"
#include "src/ui/UIMainMenu.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

// A main menu wired to bare objects, so a test can read which buttons are on. The core game screen
// is a plain UIMenu, there to be swapped in when a run starts.
class MainMenuTest : public ScreensTest {
protected:
    MainMenuTest() {
        menu = AddMenu<UIMainMenu>("Main");
        coreGame = AddMenu<UIMenu>("CoreGame");
        SceneObject* o = &menu->Owner();
        menu->level = Ref<UI::UIIncrementableCounter>(Counter("Level", o));
        menu->bestScore = Ref<UI::UIIncrementableCounter>(Counter("Best", o));
        mapBtn = Obj("MapButton", o);
        mapNotif = Obj("MapNotif", o);
        gdpr = Obj("Gdpr", o);
        leaderboard = Obj("Leaderboard", o);
        menu->sagaMapBtn = Ref<SceneObject>(mapBtn);
        menu->sagaMapNotif = Ref<SceneObject>(mapNotif);
        menu->gdprButton = Ref<SceneObject>(gdpr);
        menu->leaderboardButton = Ref<SceneObject>(leaderboard);
        rootController->mainMenu = Ref<UIMenu>(menu);
        rootController->coreGame = Ref<UIMenu>(coreGame);
    }
    UIMainMenu* menu = nullptr;
    UIMenu* coreGame = nullptr;
    SceneObject *mapBtn = nullptr, *mapNotif = nullptr, *gdpr = nullptr, *leaderboard = nullptr;
};

TEST_F(MainMenuTest, ShowsTheLevelOneBasedTheBestScoreAndTheLeaderboard) {
    // Set before activation, so the answer is already yes when the menu asks whether privacy rules
    // apply.
    gated.privacyApplies = true;
    ActivateAll();
    Step();
    EXPECT_TRUE(menu->Owner().ActiveSelf());
    EXPECT_EQ(menu->level->currentValue, 1) << "level index 0 is level 1";
    EXPECT_EQ(menu->bestScore->currentValue, 0);
    EXPECT_TRUE(leaderboard->ActiveSelf());
    EXPECT_TRUE(gdpr->ActiveSelf()) << "the privacy button follows the SDK's answer";
}

// With onboarding on, the map button needs level index 3 or more: 2 hides it and 3 shows it. With
// onboarding off it shows even at index 0, and without the saga map flag it stays hidden at any
// level tried here.
TEST_F(MainMenuTest, TheMapButtonWaitsForTheOnboardingLevel) {
    meta->onboardingMapButtonMinLevel = 3;
    struct Case {
        bool sagaMap, onboarding;
        int level;
        bool shown;
    };
    const Case cases[] = {
        {false, false, 5, false}, {true, false, 0, true},  {true, true, 2, false},
        {true, true, 3, true},    {false, true, 5, false},
    };
    ActivateAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sagaMap << c.onboarding << c.level);
        SetFlag(ABFeatures::FEAT_SAGA_MAP, c.sagaMap);
        SetFlag(ABFeatures::FEAT_ONBOARDING, c.onboarding);
        // The level is an inventory count in the save data, so a case sets it directly instead of
        // winning runs. UpdateSagaMapButton() then applies the rule again without a new showing of
        // the menu.
        Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, c.level);
        menu->UpdateSagaMapButton();
        EXPECT_EQ(mapBtn->ActiveSelf(), c.shown);
        EXPECT_FALSE(mapNotif->ActiveSelf()) << "no challenge event is available";
    }
}

TEST_F(MainMenuTest, ThePlayAreaStartsOneRunAndTheSettingsFold) {
    int started = 0;
    core->onGameStarted.AddListener([&] { ++started; });
    ActivateAll();
    Step();
    // Both calls come before the next frame, so the second finds the first one's transition still
    // under way. One start must result.
    menu->StartGame();
    menu->StartGame(); // a double tap during the transition
    Step();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(coreGame->Owner().ActiveSelf());
    EXPECT_FALSE(menu->Owner().ActiveSelf());
    EXPECT_FALSE(menu->settingsMenuOn);
    menu->ToggleMenu();
    EXPECT_TRUE(menu->settingsMenuOn);
}

TEST_F(MainMenuTest, ClosingThePrivacyScreenBringsBackTheCrossPromotionOnlyWhenItIsShown) {
    ActivateAll();
    for (const bool cross : {false, true}) {
        menu->showCrossPromo = cross;
        // Reset so that each pass counts its own promotions. The count is read with no Step() in
        // between, so the whole round trip has to finish inside ShowGdpr().
        gated.crossPromos = 0;
        menu->ShowGdpr();
        EXPECT_EQ(gated.crossPromos, cross ? 1 : 0);
    }
}

} // namespace
} // namespace sb::testing
