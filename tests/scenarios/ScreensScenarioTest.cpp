// The screens through the real binary: a script walks the preview scene's menus, photographs each one
// offscreen, and each picture is checked for what must be on it (its panel shown, text drawn inside
// its labels), not against a golden image.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

using namespace scenario;

constexpr Rgb Gold{255, 213, 74}, Orange{255, 138, 61}, Panel{27, 36, 80}, White{255, 255, 255},
    Ink{11, 16, 40};

TEST(ScreensScenario, TheScreensArePhotographedWithTheirPanelsAndTexts) {
    const ScenarioFolder dir("screens");
    const GameRun run = dir.RunScript("screens_walk.jsonl", "--scene scenes/menus_preview");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Dump("UI/Menus/MainMenu")["active"], true) << "the title is shown at start";
    EXPECT_EQ(run.Dump("UI/Menus/Confirm", 0)["active"], true) << "the back button asked first";
    EXPECT_EQ(run.Dump("UI/Menus/Confirm", 1)["active"], false) << "No closed the question";

    const Picture title = dir.Load("screens_main.png");
    ASSERT_EQ(title.w, 540) << run.output;
    ASSERT_EQ(title.h, 960);
    EXPECT_GT(title.Share(run.RectOf("UI/Menus/MainMenu/Banner/Title"), Gold), 0.1)
        << "the game's name in gold";
    EXPECT_GT(title.Share(run.RectOf("UI/Menus/MainMenu/Stats"), Panel), 0.4)
        << "the level and best score's panel";

    const Picture over = dir.Load("screens_game_over.png");
    EXPECT_GT(over.Share(run.RectOf("UI/Menus/GameOver/Panel"), Panel), 0.2) << "the game-over panel";
    EXPECT_GT(over.Share(run.RectOf("UI/Menus/GameOver/Panel/Title/Label"), Orange, 60), 0.4)
        << "its title's pill";
    EXPECT_GT(over.Share(run.RectOf("UI/Menus/GameOver/Panel/Title/Label"), Ink, 60), 0.1)
        << "its title's text";
    EXPECT_GT(over.Share(run.RectOf("UI/Menus/GameOver/Panel/Retry"), {91, 108, 255}, 60), 0.4)
        << "the retry button: no second chance without a run";
    EXPECT_GT(over.Share(run.RectOf("UI/Menus/GameOver/Panel/Retry/Label"), White, 60), 0.02) << "its label";

    const Picture confirm = dir.Load("screens_confirm.png");
    EXPECT_GT(confirm.Share(run.RectOf("UI/Menus/Confirm/Box"), Panel), 0.4) << "the question's box";
    EXPECT_GT(confirm.Share(run.RectOf("UI/Menus/Confirm/Box/Yes"), Orange, 60), 0.4) << "Yes";
    EXPECT_GT(confirm.Share(run.RectOf("UI/Menus/Confirm/Box/Question"), White, 60), 0.03)
        << "the question drawn inside its box";
}

} // namespace
} // namespace sb
