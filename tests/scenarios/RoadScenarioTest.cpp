// The road of one run through the real binary on the main scene: the script plays it from the title
// to the title again, photographing every screen; each picture is checked inside the rectangles the
// dumps give (the screen's root shown, text drawn in its labels), and the dumped states say what was
// banked, doubled and offered, and how many runs were started.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace sb {
namespace {

using namespace scenario;

class RoadScenario : public ::testing::Test {
protected:
    void SetUp() override {
        run = dir.RunScript("road.jsonl", "--rewarded-available true --rewarded-earned true");
    }

    // The dump of `name` (an object path, or a component type for dumps by type) at `at` seconds.
    const Json& Dump(double at, const std::string& name) const { return run.DumpAt(at, name); }
    int Count(const std::string& text) const { return run.Count(text); }
    int Analytics(const std::string& id) const {
        std::ifstream in(dir.Data() / "analytics.jsonl");
        int n = 0;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && Json::parse(l)["id"] == id)
                ++n;
        return n;
    }
    // The screen's root is up and every label named has its text drawn inside its rectangle.
    void ExpectShown(const std::string& picture, double at, const std::string& root,
                     const std::vector<std::string>& labels) const {
        const Picture pic = dir.Load(picture);
        ASSERT_EQ(pic.w, 540) << picture << "\n" << run.output;
        ASSERT_EQ(pic.h, 960) << picture;
        EXPECT_EQ(Dump(at, root)["active"], true) << root << " shown in " << picture;
        for (const std::string& label : labels) {
            const Json& d = Dump(at, label);
            ASSERT_TRUE(d.contains("screenRect")) << label;
            EXPECT_EQ(d["active"], true) << label;
            EXPECT_FALSE(d["fields"]["text"].get<std::string>().empty()) << label;
            EXPECT_GT(pic.TextPixels(RectOf(d), 90), 60)
                << "the text of " << label << " drawn in " << picture;
        }
    }

    const ScenarioFolder dir{"road"};
    GameRun run;
};

const std::string M = "UI/Menus/";

TEST_F(RoadScenario, TitlePlayWinDoubleLoseSecondChanceLoseRetryTitle) {
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The title, with the currency counter over it.
    ExpectShown("road_title.png", 0.3, M + "MainMenu",
                {M + "MainMenu/Banner/Title", M + "Hud/Currency/Value"});

    // Level 0 under way: its score and balls drawn in the top bar and beside the cannon.
    ExpectShown("road_game.png", 6.0, M + "CoreGame",
                {M + "CoreGame/Top/Score", M + "CoreGame/Balls/Box/Count"});
    EXPECT_EQ(Analytics("Level:0:Started"), 1) << "the tap and the second start asked after it: one run";

    // Won: the level-cleared panel with its double offer.
    const Json& won = Dump(15.0, "CoreController")["fields"];
    EXPECT_EQ(won["CurrentState"], "LEVEL_TRANSITION");
    EXPECT_EQ(won["CurrentLevelIdx"], 0);
    ExpectShown(
        "road_cleared.png", 15.0, M + "CoreGame/Spawn/LevelCleared",
        {M + "CoreGame/Spawn/LevelCleared/Panel/Title/Label", M + "CoreGame/Spawn/LevelCleared/Panel/Level"});
    EXPECT_EQ(Dump(15.0, M + "CoreGame/Spawn/LevelCleared/Panel/Level")["fields"]["text"], "Level 1")
        << "the level just cleared, counted to and captioned";
    EXPECT_EQ(Dump(15.0, M + "CoreGame/Spawn/LevelCleared/Panel/Buttons/Double")["active"], true);

    // Doubled through the rewarded video's own screen, once: one video for the tap and the request
    // after it, and the offer gone.
    ExpectShown("road_video.png", 16.5, "Ads/Rewarded", {"Ads/Rewarded/Caption"});
    EXPECT_EQ(Dump(20.9, "AppController")["fields"]["PendingCurrencyDoubled"], true);
    EXPECT_EQ(Dump(20.9, M + "CoreGame/Spawn/LevelCleared/Panel/Buttons/Double")["active"], false);
    EXPECT_EQ(Count("Rewarded video shown: double_pending_currency"), 1) << run.output;

    // Continue banked the pending amount and started level 1 at once, without an interstitial after
    // the video.
    const Json& next = Dump(22.6, "CoreController")["fields"];
    EXPECT_EQ(next["CurrentLevelIdx"], 1);
    EXPECT_EQ(next["CurrentState"], "STARTED");
    EXPECT_EQ(Dump(22.6, "AppController")["fields"]["PendingCurrency"], 0) << "banked";
    EXPECT_EQ(Dump(22.6, "AppController")["fields"]["PendingCurrencyDoubled"], false);
    EXPECT_EQ(Count("Interstitial shown"), 0);

    // Escape asks before leaving the run; Escape on the question cancels it and the run goes on.
    ExpectShown("road_confirm.png", 23.0, M + "Confirm", {M + "Confirm/Box/Question"});
    EXPECT_EQ(Dump(23.5, M + "Confirm")["active"], false);
    EXPECT_EQ(Dump(23.5, "CoreController")["fields"]["CurrentState"], "STARTED");

    // Out of balls: game over with the second chance offered.
    const double over = 30.3, resumed = 36.6, again = 41.4, title = 42.4;
    EXPECT_EQ(Dump(over, "CoreController")["fields"]["CurrentState"], "GAME_OVER");
    ExpectShown("road_game_over.png", over, M + "GameOver", {M + "GameOver/Panel/Title/Label"});
    EXPECT_EQ(Dump(over, M + "GameOver/Panel/Continue")["active"], true);

    // Taken through its video, with a second request after it: one video, one second chance's balls.
    const Json& resumedRun = Dump(resumed, "CoreController")["fields"];
    EXPECT_EQ(resumedRun["CurrentState"], "STARTED");
    EXPECT_EQ(resumedRun["RemainingBallCount"], 3);
    EXPECT_EQ(Dump(resumed, M + "GameOver")["active"], false);
    EXPECT_EQ(Count("Rewarded video shown: GameOver_Continue"), 1) << run.output;

    // Lost again: no second offer, only Retry.
    EXPECT_EQ(Dump(again, "CoreController")["fields"]["CurrentState"], "GAME_OVER");
    const Picture lost = dir.Load("road_game_over_again.png");
    EXPECT_EQ(Dump(again, M + "GameOver")["active"], true);
    EXPECT_EQ(Dump(again, M + "GameOver/Panel/Continue")["active"], false);
    EXPECT_EQ(Dump(again, M + "GameOver/Panel/Retry")["active"], true);
    EXPECT_GT(lost.TextPixels(RectOf(Dump(again, M + "GameOver/Panel/Retry")), 90), 60) << "Retry's label";

    // Retry (and a second request): back to the title with level 1 warmed up, no run started (the
    // interstitial is not due yet).
    ExpectShown("road_title_again.png", title, M + "MainMenu", {M + "Hud/Currency/Value"});
    const Json& back = Dump(title, "CoreController")["fields"];
    EXPECT_EQ(back["CurrentState"], "WARMUP");
    EXPECT_EQ(back["CurrentLevelIdx"], 1);
    EXPECT_EQ(Analytics("Level:1:Started"), 1);
    EXPECT_EQ(Dump(title, "Ads/Interstitial")["active"], false);
}

} // namespace
} // namespace sb
