// The shipped menu root over a real run: the templates load, every screen is found and set up, and
// the road of a run goes through the screens' own buttons.
#include "engine/assets/ContentDatabase.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "src/game/GameTypes.h"
#include "src/services/SceneService.h"
#include "src/ui/UICoreGame.h"
#include "src/ui/UIGameOver.h"
#include "src/ui/UIMainMenu.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

class MenusContentTest : public ScreensTest {
protected:
    MenusContentTest() : content(SB_CONTENT_DIR) {
        RegisterAllTypes(); // the menus name sounds, animations and textures as well as screens
        SceneService<ContentDatabase>::Provide(*scene, &content);
    }

    // Returns null after recording a failure when the template does not load, so the caller has to
    // check the result.
    SceneObject* Load() {
        std::string error;
        auto t = content.LoadTemplate("templates/ui/menus", error);
        EXPECT_TRUE(t) << error;
        if (!t)
            return nullptr;
        InstantiateParams params;
        // Instantiated inactive so that the root controller gets its application controller before
        // any menu wakes. The caller turns the tree on.
        params.active = false;
        SceneObject* ui = scene->Instantiate(*t, params);
        SceneObject* m = ui->Find("Menus");
        m->GetComponent<UIRootController>()->appController = Ref<AppController>(app);
        return ui;
    }
    // Invokes the button's click event directly, without pointer input, then lets a frame pass. A
    // wrong path ends Press() with a failure but not the calling test, which carries on.
    void Press(SceneObject* ui, const std::string& path) {
        SceneObject* o = ui->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<Button>()->onClick.Invoke();
        Step();
    }
    ContentDatabase content;
};

TEST_F(MenusContentTest, TheRoadOfARunThroughTheScreensButtons) {
    SceneObject* ui = Load();
    ASSERT_NE(ui, nullptr);
    ui->SetActive(true);
    Activate();
    Step();
    auto* main = ui->Find("Menus/MainMenu");
    auto* game = ui->Find("Menus/CoreGame");
    auto* over = ui->Find("Menus/GameOver");
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_FALSE(game->ActiveSelf());
    Press(ui, "Menus/MainMenu/PlayArea");
    EXPECT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_IN);
    EXPECT_TRUE(game->ActiveSelf());
    StepSeconds(0.15); // the title fades out
    EXPECT_FALSE(main->ActiveSelf());
    StepSeconds(def->delayPreSection - 0.1);
    core->GameOver();
    Step();
    EXPECT_TRUE(over->ActiveSelf());
    Press(ui, "Menus/GameOver/Panel/Continue");
    EXPECT_EQ(core->CurrentState(), GameState::STARTED) << "the second chance";
    core->GameOver();
    Step();
    Press(ui, "Menus/GameOver/Panel/Retry");
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
    Press(ui, "Menus/MainMenu/PlayArea");
    Press(ui, "Menus/CoreGame/Top/Back");
    EXPECT_TRUE(ui->Find("Menus/Confirm")->ActiveSelf());
    Press(ui, "Menus/Confirm/Box/Yes");
    EXPECT_TRUE(main->ActiveSelf());
    // The fixture's meta game has no challenges to draw from; nothing else may complain.
    EXPECT_EQ(log.Messages(LogLevel::ERROR), std::vector<std::string>{"No challenge to draw an event from"});
}

} // namespace
} // namespace sb::testing
