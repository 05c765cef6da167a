// The game sent away and brought back, on the real binary.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sb {
namespace {

using namespace scenario;

TEST(Background, ARunStandsStillWhileAwayAndPlaysOnWhenBack) {
    const ScenarioFolder dir("background");
    const GameRun run = dir.RunScript("background.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json& before = run.DumpAt(1.0, "CoreController");
    const Json& away = run.DumpAt(3.0, "CoreController");
    const Json& back = run.DumpAt(4.0, "CoreController");
    EXPECT_NE(before["fields"]["CurrentState"], "WARMUP") << "the run had started";
    EXPECT_EQ(away["gameTime"], before["gameTime"]) << "two seconds away, no game time passed";
    EXPECT_EQ(away["fields"]["CurrentState"], before["fields"]["CurrentState"]);
    EXPECT_NEAR(back["gameTime"].get<double>() - away["gameTime"].get<double>(), 1.0, 0.02);
    EXPECT_EQ(run.DumpAt(1.05, "BackgroundPause")["fields"]["Away"], true);
    EXPECT_EQ(run.DumpAt(3.05, "BackgroundPause")["fields"]["Away"], false);
    EXPECT_EQ(run.Count("The game went to the background: paused and saved"), 1) << run.output;
    EXPECT_EQ(run.Count("The game came back from the background"), 1);
    // What was saved as it went is the record the game goes on with.
    const Json record = dir.ReadJson("data/saved_data.json");
    EXPECT_TRUE(record.is_object());
}

} // namespace
} // namespace sb
