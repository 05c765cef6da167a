// Which screen the run's state brings up, and the application controller handed to every game menu.
#include "tests/src/screens/ScreensFixture.h"

#include <functional>

namespace sb::testing {
namespace {

// Records the controller as it stands while OnSetup runs, so the test proves that appController is
// already assigned by then and not merely filled in later.
class SetupCounter : public UIMenu {
    SB_OBJECT(SetupCounter, UIMenu)
public:
    int setups = 0;
    AppController* seen = nullptr;
    void OnSetup() override {
        ++setups;
        seen = appController.Get();
    }
};

class ScreenFlowTest : public ScreensTest {
protected:
    ScreenFlowTest() {
        // Creation order matters: Shown() lists menus in hierarchy order, so the expected lists
        // follow this order and not the order in which screens open.
        main = AddMenu<SetupCounter>("Main");
        coreGame = AddMenu<UIMenu>("CoreGame");
        gameOver = AddMenu<UIMenu>("GameOver");
        saga = AddMenu<UIMenu>("Saga");
        skins = AddMenu<UIMenu>("Skins");
        rootController->mainMenu = Ref<UIMenu>(main);
        rootController->coreGame = Ref<UIMenu>(coreGame);
        rootController->gameOver = Ref<UIMenu>(gameOver);
        rootController->sagaMap = Ref<UIMenu>(saga);
    }
    SetupCounter* main = nullptr;
    UIMenu *coreGame = nullptr, *gameOver = nullptr, *saga = nullptr, *skins = nullptr;
};

using V = std::vector<std::string>;

TEST_F(ScreenFlowTest, EveryGameMenuIsSetUpOnceWithTheApplicationController) {
    saga->Owner().SetActive(false); // inactive menus are set up too
    ActivateAll();
    EXPECT_EQ(main->setups, 1);
    EXPECT_EQ(main->seen, app);
    EXPECT_EQ(saga->appController.Get(), app);
}

// The moves form one chain. Each starts from the screens and run state the one before it left, so
// a move can't be reordered or dropped without rethinking those after it.
TEST_F(ScreenFlowTest, TheRoadOfARunSwapsTheScreens) {
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    AddChallenge("low_a", ChallengeType::LOW_BALLS);
    struct Move {
        const char* what;
        std::function<void()> act;
        V shown;
    };
    const Move moves[] = {
        {"application start", [] {}, {"Main"}},
        {"skins opened over the menu", [&] { skins->Show(); }, {"Main", "Skins"}},
        {"run started", [&] { app->Go(); }, {"CoreGame"}},
        {"game over",
         [&] {
             // Takes the run 0.05 s past delayPreSection before ending it.
             StepSeconds(def->delayPreSection + 0.05);
             core->GameOver();
         },
         {"CoreGame", "GameOver"}},
        {"second chance", [&] { core->Continue(); }, {"CoreGame"}},
        {"second game over", [&] { core->GameOver(); }, {"CoreGame", "GameOver"}},
        {"run left", [&] { app->Quit(); }, {"Main"}},
        {"replay at once", [&] { app->Restart(); }, {"CoreGame"}},
        {"left again", [&] { app->Quit(); }, {"Main"}},
        {"challenge started", [&] { ASSERT_TRUE(app->TryStartCurrentEvent()); }, {"CoreGame"}},
        {"challenge left: the map comes on top", [&] { app->Quit(); }, {"Main", "Saga"}},
    };
    ActivateAll();
    for (const Move& s : moves) {
        SCOPED_TRACE(s.what);
        // A failed ASSERT inside a move leaves only that lambda, so the loop still steps a frame
        // and compares the screens.
        s.act();
        Step();
        EXPECT_EQ(Shown(), s.shown);
    }
    // Shown() can't tell which popup is on top, so the end of the popup stack is checked as well.
    EXPECT_EQ(menus->PopupStack().back()->Owner().Name(), "Saga");
}

TEST_F(ScreenFlowTest, TheMapDueOnReturnComesOverTheMainMenu) {
    SetFlag(ABFeatures::FEAT_SAGA_MAP_COME_BACK_ALWAYS, true);
    ActivateAll();
    WinRun();
    ASSERT_TRUE(app->CheckShouldShowMap());
    app->Quit();
    Step();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Shown(), (V{"Main", "Saga"}));
}

TEST_F(ScreenFlowTest, MissingMenusAreSkipped) {
    // Only the root controller's references are emptied. The three menu objects still exist under
    // the root, so an empty list means that they stay inactive.
    rootController->mainMenu = {};
    rootController->gameOver = {};
    rootController->sagaMap = {};
    ActivateAll();
    EXPECT_EQ(Shown(), V{});
    app->Go();
    Step();
    EXPECT_EQ(Shown(), V{"CoreGame"});
    StepSeconds(def->delayPreSection + 0.05);
    core->GameOver();
    app->Quit();
    Step();
    EXPECT_EQ(Shown(), V{});
}

} // namespace
} // namespace sb::testing
