// The title screen: what it shows on each showing, the map button's onboarding rule, and the play area.
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "src/meta/AppSettings.h"
#include "src/services/ABFeatures.h"
#include "src/services/SceneService.h"
#include "src/toolkit/vibration/VibrationManager.h"
#include "src/ui/UIMainMenu.h"
#include "tests/src/screens/ScreensFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

// Drives a title menu whose counters, buttons and marks are bare scene objects wired by hand, so a
// test can read the menu's decisions from which objects are active and what the counters hold. A
// test first arranges saved data, flags or the fixture's services, then calls ActivateAll to wake
// the menu, then calls the menu as a button would or changes the state behind it. References and
// answers that are read on waking must be in place before ActivateAll.
class MainMenuTest : public ScreensTest {
protected:
    // The references are filled in before a test calls ActivateAll, so the menu finds them when it
    // wakes. Being the root controller's main menu is what gets it shown as the title at start-up.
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
    gated.privacyApplies = true;
    ActivateAll();
    Step();
    EXPECT_TRUE(menu->Owner().ActiveSelf());
    EXPECT_EQ(menu->level->currentValue, 1) << "level index 0 is level 1";
    EXPECT_EQ(menu->bestScore->currentValue, 0);
    EXPECT_TRUE(leaderboard->ActiveSelf());
    EXPECT_TRUE(gdpr->ActiveSelf()) << "the privacy button follows the SDK's answer";
}

TEST_F(MainMenuTest, TheAchievementsButtonNeedsASocialService) {
    SceneObject* button = Obj("Achievements", &menu->Owner());
    menu->achievementsButton = Ref<SceneObject>(button);
    ActivateAll();
    Step();
    EXPECT_TRUE(button->ActiveSelf()) << "the desktop service opens its own achievements screen";
    int opened = 0;
    social.onShowAchievements.AddListener([&] { ++opened; });
    menu->ShowAchievements();
    EXPECT_EQ(opened, 1);
    // The button's state is decided as the menu is shown, so a new Show has to follow the
    // withdrawn service before the button is checked.
    SceneService<SocialService>::Provide(*scene, nullptr);
    menu->Show();
    EXPECT_FALSE(button->ActiveSelf()) << "no service: nothing to open";
    menu->ShowAchievements(); // and a stray call does nothing
    EXPECT_EQ(opened, 1);
    SceneService<SocialService>::Provide(*scene, &social);
}

TEST_F(MainMenuTest, TheMapButtonWaitsForTheOnboardingLevel) {
    meta->onboardingMapButtonMinLevel = 3;
    struct Case {
        bool sagaMap, onboarding;
        int level;
        bool shown;
    };
    // With a minimum of 3, level index 2 keeps the button hidden and 3 shows it, so the limit is
    // included. The minimum counts only while onboarding is on: without it, level 0 has the
    // button. Without the saga map flag it stays off even at level 5.
    const Case cases[] = {
        {false, false, 5, false}, {true, false, 0, true},  {true, true, 2, false},
        {true, true, 3, true},    {false, true, 5, false},
    };
    ActivateAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sagaMap << c.onboarding << c.level);
        SetFlag(ABFeatures::FEAT_SAGA_MAP, c.sagaMap);
        SetFlag(ABFeatures::FEAT_ONBOARDING, c.onboarding);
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

TEST_F(MainMenuTest, AMenuStillFadingOutFromTheStartUpHideAsksForPrivacyOnlyWhenShown) {
    // A menu hidden through an animation stays active while it plays; this one is not the title.
    auto controller = std::make_shared<AnimatorController>();
    // The hash is filled in by hand because this controller is built in code rather than loaded.
    // No clip is added that could end the hide, so the menu stays active after it.
    for (const char* name : {"Show", "Hide"}) {
        AnimatorControllerParameter p;
        p.name = name;
        p.nameHash = Animator::StringToHash(name);
        controller->parameters.push_back(p);
    }
    auto* animator = menu->Owner().AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(controller, "templates/test/menu");
    menu->animator = Ref<Animator>(animator);
    // Without this the root controller would show the menu as its title instead of hiding it at
    // start-up.
    rootController->mainMenu = {};
    gated.privacyApplies = true;
    ActivateAll();
    ASSERT_TRUE(menu->Owner().ActiveSelf()) << "fading out";
    EXPECT_FALSE(gdpr->ActiveSelf()) << "no privacy button on a menu on its way out";
    menu->Show();
    EXPECT_TRUE(gdpr->ActiveSelf());
}

TEST_F(MainMenuTest, ClosingThePrivacyScreenBringsBackTheCrossPromotionOnlyWhenItIsShown) {
    ActivateAll();
    for (const bool cross : {false, true}) {
        menu->showCrossPromo = cross;
        // Zeroed in each round, so a cross promotion counted earlier, such as during start-up,
        // cannot pass for one caused by ShowGdpr.
        gated.crossPromos = 0;
        menu->ShowGdpr();
        EXPECT_EQ(gated.crossPromos, cross ? 1 : 0);
    }
}

TEST_F(MainMenuTest, TheSettingsSwitchesStartFromTheRecordAndTheirChangesAreSaved) {
    auto* settings = controllers->AddComponent<AppSettings>();
    settings->savedDataController = Ref<SavedDataController>(saved);
    SceneObject* o = &menu->Owner();
    auto* sound = Obj("Sound", o)->AddComponent<Toggle>();
    auto* haptics = Obj("Haptics", o)->AddComponent<Toggle>();
    // Both switches start on while the record has audio off, so a sound switch that reads off can
    // only have taken its state from the record.
    sound->isOn = haptics->isOn = true;
    menu->soundsToggle = Ref<Toggle>(sound);
    menu->vibrationToggle = Ref<Toggle>(haptics);
    Data().audioEnabled = false;
    ActivateAll();
    Step();
    EXPECT_FALSE(sound->IsOn()) << "the switch shows the saved setting";
    EXPECT_TRUE(haptics->IsOn());
    struct Case {
        bool sound, haptics;
        const char* saved;
    };
    // Starting from audio off and vibration on, each row changes one setting: audio on, vibration
    // off, audio off. The text expects the two keys side by side, vibration first, so reordering
    // them in the saved record would fail this test.
    const Case cases[] = {{true, true, R"("vibrationEnabled":true,"audioEnabled":true)"},
                          {true, false, R"("vibrationEnabled":false,"audioEnabled":true)"},
                          {false, false, R"("vibrationEnabled":false,"audioEnabled":false)"}};
    for (const Case& c : cases) {
        menu->ToggleAudio(c.sound);
        menu->ToggleVibrate(c.haptics);
        EXPECT_EQ(settings->AudioEnabled(), c.sound);
        EXPECT_EQ(settings->VibrationsEnabled(), c.haptics);
        EXPECT_THAT(RecordText(), ::testing::HasSubstr(c.saved));
    }
    // The last row leaves vibration off, and this switch is shared by the whole program, so it is
    // set back for the tests that run after this one.
    Vibration::VibrationManager::Enabled = true;
}

TEST_F(MainMenuTest, TheSkinsButtonFillsWithTheShareOfSkinsUnlockedAndMarksANewCannon) {
    achievementDefs->achievements = {{"games_2", "p.games_2", AchievementType::TOTAL_GAME_COUNT, 2}};
    auto skin = [](const std::string& name, const std::string& achievement, int cost) {
        auto s = std::make_shared<CannonSkinDef>();
        s->SetName(name);
        s->unlockAchievementId = achievement;
        s->purchaseCost = cost;
        return AssetRef<CannonSkinDef>(s, "defs/skins/" + name);
    };
    // One of the four counts as unlocked at the start, which gives 1 / 4 = 0.25. Two games reach
    // the achievement's target of 2 and unlock "games", giving 2 / 4 = 0.5; the two skins priced
    // at 100 stay locked.
    meta->cannonSkins = {skin("free", "", 0), skin("games", "games_2", 0), skin("sale", "", 100),
                         skin("other", "", 100)};
    SceneObject* button = Obj("Skins", &menu->Owner());
    auto* gauge = Obj("Gauge", button)->AddComponent<Image>();
    SceneObject* mark = Obj("Mark", button);
    menu->skinButtonGauge = Ref<Image>(gauge);
    menu->skinButtonNotif = Ref<SceneObject>(mark);
    ActivateAll();
    Step();
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.25f);
    EXPECT_FALSE(mark->ActiveSelf());
    // Neither a Step nor a Show follows, so the gauge and the mark have to be refreshed by the
    // unlock itself. The same holds for ClearNewCannonSkins below.
    achievements->IncrementType(AchievementType::TOTAL_GAME_COUNT, 2);
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.5f) << "refreshed when the new skin arrived";
    EXPECT_TRUE(mark->ActiveSelf());
    app->ClearNewCannonSkins();
    EXPECT_FALSE(mark->ActiveSelf());
}

} // namespace
} // namespace sb::testing
