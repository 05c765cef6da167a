// The debug panel through the real binary on the main scene: the hidden corner, a refused and then an
// accepted password, a section searched and played, a typed background colour over hidden scenery, and
// Escape closing the result list and then the panel. Each picture is checked inside the rectangles the
// script dumps. Then the capture mode: its rows list what the game's capture definition offers, and
// the choices show in the run that follows.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sb {
namespace {

using namespace scenario;

constexpr Rgb Panel{27, 36, 80}, Gold{255, 213, 74}, Blue{91, 108, 255}, HotPink{255, 105, 180},
    Orange{255, 138, 61};

class DebugScenario : public ::testing::Test {
protected:
    void SetUp() override {
        run = dir.RunScript("debug_walk.jsonl", "--scene scenes/main");
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // The n-th dump (from 0) of that object and type, in script order.
    const Json& Dump(const std::string& path, const std::string& type, int n = 0) const {
        return run.Dump(path, type, n);
    }
    Picture Shot(const std::string& name) const {
        Picture pic = dir.Load(name);
        EXPECT_EQ(pic.w, 540) << name;
        return pic;
    }

    const ScenarioFolder dir{"debug"};
    GameRun run;
};

TEST_F(DebugScenario, ThePanelOpensWithThePasswordPlaysASectionPaintsTheBackgroundAndClosesOnBack) {
    ASSERT_EQ(run.dumps.size(), 15u) << run.output;
    const std::string toggle = "Debug/Toggle", list = "Debug/Panel/Content/Box/Scroll/List";

    // Four quick taps on the hidden corner: the password box, its title drawn.
    const Picture password = Shot("debug_password.png");
    const Json& box = Dump("Debug/Panel/Password/Box", "RectTransform");
    EXPECT_EQ(box["active"], true);
    EXPECT_GT(password.Share(RectOf(box), Panel), 0.5) << "the password box is shown";
    EXPECT_GT(password.Share(RectOf(Dump("Debug/Panel/Password/Box/Title", "TextWrapper")), Gold), 0.02)
        << "its title is drawn";

    // A wrong password is refused and shows nowhere in the log or the dumps; the right one opens.
    EXPECT_EQ(Dump(toggle, "UIDebugToggle", 0)["fields"]["passwordLocked"], true);
    EXPECT_EQ(run.output.find("wrongpass"), std::string::npos) << run.output;
    const Json& opened = Dump(toggle, "UIDebugToggle", 1)["fields"];
    EXPECT_EQ(opened["passwordLocked"], false);
    EXPECT_EQ(opened["isVisible"], true);
    const Picture panel = Shot("debug_panel.png");
    const Json& infos = Dump("Debug/Panel/Content/Box/Infos", "TextWrapper");
    const std::string line = infos["fields"]["text"].get<std::string>();
    EXPECT_EQ(line.rfind("Version : ", 0), 0u) << line;
    EXPECT_NE(line.find("\n A/B Cohort : "), std::string::npos) << line;
    EXPECT_GT(panel.ShareDiffering(RectOf(infos), Panel, 40), 0.02) << "the version line is drawn";
    EXPECT_GT(panel.Share(RectOf(Dump("Debug/Panel/Content/Box/Title", "TextWrapper")), Gold), 0.02);

    // "ARCH" finds the arch section; pressing it plays it.
    const Picture results = Shot("debug_results.png");
    const Json& result = Dump("Debug/Results/Box/Scroll/List/arch/Label", "TextWrapper");
    EXPECT_EQ(result["fields"]["text"], "arch");
    EXPECT_GT(results.ShareDiffering(RectOf(result), Blue, 40), 0.01)
        << "the result's name is drawn on its button";
    EXPECT_GT(results.Share(RectOf(result), Blue), 0.5) << "over the button";
    EXPECT_EQ(Dump("Core", "CoreController")["fields"]["currentSectionPrefab"],
              "templates/sections/basic/arch");

    // The first Escape closes the result list only.
    EXPECT_EQ(Dump("Debug/Results", "UIMenuBase")["active"], false);
    EXPECT_EQ(Dump(toggle, "UIDebugToggle", 2)["fields"]["isVisible"], true);

    // "hotpink" typed over "#000000": the preview and, with the scenery hidden, the sky.
    const Picture colour = Shot("debug_colour.png");
    const Json& preview = Dump(list + "/BgColor/Preview", "Image");
    EXPECT_GT(colour.Share(RectOf(preview), HotPink, 12), 0.9) << "the preview takes the colour";

    // The second Escape closes the panel: the game shows again over a pink background.
    EXPECT_EQ(Dump(toggle, "UIDebugToggle", 3)["fields"]["isVisible"], false);
    const Picture closed = Shot("debug_closed.png");
    const Box screen = RectOf(Dump("Debug", "Canvas"));
    EXPECT_GT(closed.Share(screen, HotPink, 12), 0.2) << "the background clears to the typed colour";
    EXPECT_EQ(Dump("Debug/Panel", "UIDebugPanel")["active"], false) << "the panel is gone, the title shows";
}

// A colour as the game dumps it (components from 0 to 1) against its "#RRGGBB".
bool IsColour(const Json& c, unsigned rgb) {
    const float want[] = {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                          static_cast<float>(rgb & 0xFF) / 255.0f};
    for (int i = 0; i < 3; ++i)
        if (std::abs(c[i].get<float>() - want[i]) > 1e-3f)
            return false;
    return true;
}

TEST(DebugCaptureScenario, TheCaptureRowsListTheCaptureChoicesAndTheRunShowsTheChosenOnes) {
    const ScenarioFolder dir{"debug_capture"};
    const GameRun run = dir.RunScript("debug_capture.jsonl", "--scene scenes/main");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 28u) << run.output;

    // The game's meta definition carries a capture definition: its rows show, the notice does not.
    EXPECT_EQ(run.Dump("Debug/Capture/Box/List/CreativeOn", "RectTransform", 0)["active"], true);
    EXPECT_EQ(run.Dump("Debug/Capture/Box/List/CreativeOff", "RectTransform", 0)["active"], false);
    const Picture panel = dir.Load("capture_panel.png");
    EXPECT_GT(panel.Share(RectOf(run.Dump("Debug/Capture/Box/List/CreativeOn", "RectTransform", 0)), Orange),
              0.2)
        << "its buttons are drawn";

    // Each row lists "DEFAULT" and then the definition's entries, in order.
    const std::vector<std::vector<std::string>> lists = {
        {"DEFAULT", "heavy_ball", "bouncy_ball", "comet_ball"},
        {"DEFAULT", "Gold", "Ruby", "Ice", "Tennis", "Eight ball"},
        {"DEFAULT", "Candy", "Marble", "Neon", "Gold bars"},
        {"DEFAULT", "boom", "laser", "pop", "whoosh"},
    };
    for (const auto& labels : lists)
        for (const std::string& label : labels) {
            SCOPED_TRACE(label);
            const Json& dump =
                run.Dump("Debug/Results/Box/Scroll/List/" + label + "/Label", "TextWrapper", 0);
            EXPECT_EQ(dump["fields"]["text"], label);
            EXPECT_EQ(dump["active"], true);
        }

    // Nothing forced at first; then the looks chosen are the ones the balls and targets show.
    const Json& before = run.Dump("AmbianceController", 0)["fields"];
    EXPECT_EQ(before["ForcedBallSkin"], "");
    EXPECT_EQ(before["ForcedTargetSkin"], "");
    const Json& after = run.Dump("AmbianceController", 1)["fields"];
    EXPECT_EQ(after["ForcedBallSkin"], "Gold");
    EXPECT_TRUE(IsColour(after["BallColor"], 0xFFC83D)) << after["BallColor"];
    EXPECT_EQ(after["ForcedTargetSkin"], "Neon");
    EXPECT_TRUE(IsColour(after["TargetColor"], 0xFF2BD6)) << after["TargetColor"];

    // The shot fires the chosen ball template, and its flash plays the chosen sound.
    const Json& ball = run.Dump("Core/InstanceCont/HeavyBall_0", "ThrownObject", 0);
    EXPECT_EQ(ball["active"], true) << "the heavy ball is in flight";
    EXPECT_GT(ball["fields"]["lastVelocity"][2].get<float>(), 1.0f) << "towards the targets";
    EXPECT_EQ(run.Dump("Core/InstanceCont/ShotFlash_0", "FX", 0)["fields"]["SfxInstance"],
              "Core/InstanceCont/ShotFlash_0/SFX_laser:SFXInstance");

    // The capture pool's sections join the search (none of the core pools holds a challenge's).
    EXPECT_EQ(run.Dump("Debug/Results/Box/Scroll/List/sniper_01_0/Label", "TextWrapper", 0)["fields"]["text"],
              "sniper_01_0");
    EXPECT_EQ(run.Dump("Core", "CoreController", 0)["fields"]["currentSectionPrefab"],
              "templates/sections/challenges/sniper_01_0");
}

} // namespace
} // namespace sb
