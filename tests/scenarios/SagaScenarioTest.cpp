// The saga map and a challenge event through the real binary: a first run levels the record up to
// index 14, a second walks title → map → event popup → challenge run → back to the map → Escape, and
// each picture is checked inside the rectangles that the dumps give for what must be on it.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace sb {
namespace {

using namespace scenario;

constexpr Rgb Gold{255, 213, 74}, Orange{255, 138, 61}, Blue{91, 108, 255}, Green{73, 209, 125},
    White{255, 255, 255};

TEST(SagaScenario, TheMapAndAChallengeEventFromTheTitleAndBack) {
    const ScenarioFolder dir("saga");

    // A player at level index 14: past the map button's onboarding level, in the second zone.
    {
        std::ofstream seed(dir / "seed.jsonl");
        for (int i = 0; i < 14; ++i)
            seed << R"({"at": )" << 0.2 + 0.02 * i
                 << R"(, "do": "call", "type": "AppController", "method": "DebugNextLevel"})"
                 << "\n";
        seed << R"({"at": 0.6, "do": "quit"})"
             << "\n";
    }
    const GameRun seeded = dir.RunScript((dir / "seed.jsonl").string(), "--scene scenes/main");
    ASSERT_EQ(seeded.exitCode, 0) << seeded.output;

    const GameRun walk = dir.RunScript("saga_walk.jsonl", "--scene scenes/main");
    ASSERT_EQ(walk.exitCode, 0) << walk.output;
    ASSERT_EQ(walk.dumps.size(), 14u) << walk.output;
    const std::vector<Json>& dumps = walk.dumps;
    const Json &mapButton = dumps[0], &map = dumps[1], &viewport = dumps[2], &mapTitle = dumps[3],
               &current = dumps[4], &timer = dumps[5], &popupTitle = dumps[6], &play = dumps[7],
               &core = dumps[8], &score = dumps[9], &mainBack = dumps[10], &mapBack = dumps[11],
               &mapClosed = dumps[12], &mainClosed = dumps[13];
    // Pixels near a colour inside a dump's rectangle, and the rectangle's area.
    auto near = [](const Picture& pic, const Json& dump, const Rgb& c) {
        return pic.Near(RectOf(dump), c, 60);
    };
    auto area = [](const Json& dump) {
        const Json& r = dump["screenRect"];
        return (r[2].get<double>() - r[0].get<double>()) * (r[3].get<double>() - r[1].get<double>());
    };

    const Picture title = dir.Load("saga_title.png");
    ASSERT_EQ(title.w, 540) << walk.output;
    ASSERT_EQ(mapButton["active"], true) << "the map button shows at this level";
    EXPECT_GT(near(title, mapButton, Blue), area(mapButton) * 0.5) << "the map button";
    EXPECT_GT(near(title, mapButton, White), 100) << "its label";

    const Picture shown = dir.Load("saga_map.png");
    EXPECT_EQ(map["active"], true) << "the map button opened the map";
    EXPECT_GT(near(shown, mapTitle, Gold), 300) << "the map's title drawn in its label";
    // Centred on the current level: the button of index 14 stands at the viewport's middle plus the offset.
    // (Pictures count y downwards, the interface upwards.)
    const Json &at = current["screenRect"], &view = viewport["screenRect"];
    EXPECT_NEAR((at[1].get<double>() + at[3].get<double>()) / 2,
                (view[1].get<double>() + view[3].get<double>()) / 2 -
                    viewport["fields"]["gotoDeltaY"].get<double>(),
                2);
    EXPECT_GT(shown.Near(RectOf(current), Orange, 60), 2500) << "the current level's disk";
    EXPECT_TRUE(
        std::regex_match(timer["fields"]["text"].get<std::string>(), std::regex(R"(\d\dh \d\dm \d\ds)")))
        << timer["fields"]["text"];
    EXPECT_GT(near(shown, timer, White), 150) << "the time left drawn";

    const Picture popup = dir.Load("saga_popup.png");
    EXPECT_GT(near(popup, popupTitle, Gold), 300) << popupTitle["fields"]["text"];
    EXPECT_GT(near(popup, play, Green), area(play) * 0.5) << "the play button";
    EXPECT_GT(near(popup, play, White), 300) << "its label";

    const Picture run = dir.Load("saga_challenge_run.png");
    EXPECT_EQ(core["fields"]["CurrentState"], "STARTED") << "the play button started the run";
    EXPECT_NE(core["fields"]["levelPreviousSection"].dump().find("challenges/"), std::string::npos)
        << "a challenge's sections are played";
    EXPECT_GT(near(run, score, Gold), 60) << "the in-game score";

    EXPECT_EQ(mainBack["active"], true);
    EXPECT_EQ(mapBack["active"], true) << "after a challenge the map comes over the main menu";
    const Picture back = dir.Load("saga_back.png");
    EXPECT_GT(near(back, mapTitle, Gold), 300);

    EXPECT_EQ(mapClosed["active"], false) << "Escape closed the map";
    EXPECT_EQ(mainClosed["active"], true) << "and left the main menu";
    const Picture closed = dir.Load("saga_closed.png");
    EXPECT_GT(near(closed, mapButton, Blue), area(mapButton) * 0.5) << "the title's map button is seen again";
}

} // namespace
} // namespace sb
