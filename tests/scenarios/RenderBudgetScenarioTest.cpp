// The renderer's budget at the heaviest moments, measured: the binary plays the heaviest sections
// with the expert bot, every ball explosive, and draws every frame offscreen with GL; the device's
// own count of the draws it issued and the triangles it sent is held to what a phone's frame may ask.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sb {
namespace {

using namespace scenario;

constexpr int MaxDrawCalls = 150;
constexpr int MaxTriangles = 150000;

// The sections of the most triangles and the most draw calls over the whole content at their
// heaviest frames (render-budget with no --section lists them all).
constexpr const char* Heaviest = "templates/sections/big_boss/hydra_king";
constexpr const char* Busiest = "templates/sections/challenges/machine_gun_01_1";

TEST(RenderBudgetScenario, TheHeaviestSectionsStayWithinAPhonesFrameAtTheirHeaviestMoment) {
    const ScenarioFolder dir("render_budget");
    const GameRun run = dir.Run(std::string("render-budget --section ") + Heaviest + " --section " + Busiest);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> seen;
    for (const Json& line : run.dumps) {
        if (!line.contains("section"))
            continue;
        const std::string section = line["section"];
        seen.insert(section);
        EXPECT_EQ(line["outcome"], "won") << section << ": played through to its end";
        EXPECT_GT(line["balls"].get<int>(), 0) << section;
        // Measured in play, not on a still scene: particles of the blasts and hits were in the frame.
        EXPECT_GT(line["heaviestFrame"]["particles"].get<int>(), 0) << section;
        EXPECT_GT(line["triangles"].get<int>(), 50000) << section << ": the section was in view";
        EXPECT_LE(line["drawCalls"].get<int>(), MaxDrawCalls) << section;
        EXPECT_LE(line["triangles"].get<int>(), MaxTriangles) << section;
        EXPECT_TRUE(line["withinBudget"].get<bool>()) << section;
    }
    EXPECT_EQ(seen, (std::set<std::string>{Heaviest, Busiest})) << run.output;
}

// A frame past the budget fails the command and is named, with what it drew.
TEST(RenderBudgetScenario, AFramePastTheBudgetFailsTheCommand) {
    const ScenarioFolder dir("render_budget_over");
    const GameRun run = dir.Run("render-budget --section templates/sections/basic/panes --seconds 2 "
                                "--max-triangles 20000 --width 135 --height 240");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("templates/sections/basic/panes drew"), std::string::npos) << run.output;
    ASSERT_FALSE(run.dumps.empty()) << run.output;
    EXPECT_FALSE(run.dumps.front()["withinBudget"].get<bool>());
    EXPECT_GT(run.dumps.front()["triangles"].get<int>(), 20000);
}

} // namespace
} // namespace sb
