// The popups and end-of-run screens in their finished look, through the real binary: the empty
// leaderboard, game over with its second chance, the rewarded video paying for it, the leave-the-level
// question and the level-cleared panel are photographed, and each picture is checked inside the
// rectangles the game dumps (the panel drawn, text drawn inside its labels and not spilling out of
// them), in every locale and on a taller phone. No golden images.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <string>

namespace sb {
namespace {

using namespace scenario;

constexpr Rgb Panel{27, 36, 80}, Ink{11, 16, 40};

// The share of a box's pixels far from its background: the ink of a text.
double InkOf(const Picture& pic, const Box& b) {
    return pic.TextShare(b, 150);
}

// The screens' script played in the folder, in a locale (`env`) and on a screen size.
GameRun Play(const ScenarioFolder& dir, const std::string& env, const std::string& size) {
    return dir.RunScript("style_screens.jsonl", size + " --scene scenes/main", env);
}

// The label's text is drawn inside it, and (where its background goes on around it: not a button's
// label, whose button's rim is just outside) none of it in the strips just left and right of it.
void ExpectTextInside(const Picture& pic, const GameRun& run, const std::string& label,
                      const std::string& what, bool margins = true) {
    const Box b = run.RectOf(label);
    ASSERT_GT(b.Width(), 0) << what;
    EXPECT_GT(InkOf(pic, b), 0.02) << what << ": its text is drawn";
    if (!margins)
        return;
    const int mid0 = b.top + b.Height() / 4, mid1 = b.bottom - b.Height() / 4;
    EXPECT_LT(InkOf(pic, {b.left - 6, mid0, b.left, mid1}), 0.01)
        << what << ": nothing spills out on the left";
    EXPECT_LT(InkOf(pic, {b.right, mid0, b.right + 6, mid1}), 0.01)
        << what << ": nothing spills out on the right";
}

void CheckScreens(const ScenarioFolder& dir, const GameRun& run, int width, int height) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = [&](const std::string& file) {
        Picture p = dir.Load(file);
        EXPECT_EQ(p.w, width) << file;
        EXPECT_EQ(p.h, height) << file;
        return p;
    };
    const Box screen{0, 0, width, height};

    const Picture board = shot("style_leaderboard.png");
    const std::string lb = "UI/Menus/Leaderboard/Panel";
    EXPECT_TRUE(run.RectOf(lb).Inside(screen));
    EXPECT_GT(board.Share(run.RectOf(lb), Panel), 0.4) << "the leaderboard's panel";
    ExpectTextInside(board, run, lb + "/Title/Label", "the leaderboard's title");
    ExpectTextInside(board, run, lb + "/Empty", "no scores yet, it says");
    ExpectTextInside(board, run, lb + "/Close/Label", "its close button", false);
    EXPECT_EQ(run.Dump("UI/Menus/Leaderboard")["active"], false) << "closed by its button";

    const Picture over = shot("style_game_over.png");
    const std::string go = "UI/Menus/GameOver/Panel";
    EXPECT_TRUE(run.RectOf(go).Inside(screen));
    EXPECT_GT(over.Share(run.RectOf(go), Panel), 0.2)
        << "the game-over panel, around its score card and offer";
    ExpectTextInside(over, run, go + "/Title/Label", "game over's title");
    ExpectTextInside(over, run, go + "/Continue/Label", "the second chance", false);
    EXPECT_GT(over.Share(run.RectOf(go + "/Continue/Clock/Timer"), Ink), 0.3) << "the clock's dial";
    EXPECT_GT(InkOf(over, run.RectOf(go + "/Continue/Clock/Timer")), 0.02) << "the seconds left on it";

    const Picture video = shot("style_video.png");
    const std::string v = "Ads/Rewarded/Video";
    EXPECT_GT(run.Dump("Ads/Rewarded")["fields"]["gaugeRatio"].get<double>(), 0.2) << "the video plays";
    ExpectTextInside(video, run, v + "/Pitch", "the ad's pitch");
    // The gauge's filled part, gold from its left end, and still empty at its right end.
    const Box gauge = run.RectOf(v + "/Gauge");
    const int gw = gauge.Width();
    EXPECT_GT(video.Share({gauge.left + 6, gauge.top + 6, gauge.left + gw / 6, gauge.bottom - 6},
                          {255, 213, 74}, 60),
              0.8)
        << "the gauge fills";
    EXPECT_LT(video.Share({gauge.right - gw / 4, gauge.top + 6, gauge.right - 8, gauge.bottom - 6},
                          {255, 213, 74}, 60),
              0.1)
        << "but not yet all of it";
    EXPECT_EQ(run.Dump("Core")["fields"]["CurrentState"], "STARTED") << "the reward paid: the run goes on";

    const Picture confirm = shot("style_confirm.png");
    const std::string box = "UI/Menus/Confirm/Box";
    EXPECT_GT(confirm.Share(run.RectOf(box), Panel), 0.4) << "the question's box";
    ExpectTextInside(confirm, run, box + "/Question", "the question");
    ExpectTextInside(confirm, run, box + "/Yes/Label", "yes", false);
    ExpectTextInside(confirm, run, box + "/No/Label", "no", false);

    const Picture cleared = shot("style_cleared.png");
    const std::string lc = "UI/Menus/CoreGame/Spawn/LevelCleared/Panel";
    EXPECT_TRUE(run.RectOf(lc).Inside(screen));
    EXPECT_GT(cleared.Share(run.RectOf(lc), Panel), 0.3) << "the level-cleared panel";
    ExpectTextInside(cleared, run, lc + "/Title/Label", "level cleared's title");
    ExpectTextInside(cleared, run, lc + "/Coins/CurrencyCaption", "the coins caption");
    ExpectTextInside(cleared, run, lc + "/Buttons/Continue/Label", "continue", false);
}

TEST(StyleScenario, ThePopupsAndEndOfRunScreensArePhotographedInTheirLook) {
    const ScenarioFolder dir("style-en");
    CheckScreens(dir, Play(dir, "LANGUAGE=en", ""), 540, 960);
}

// Long translations and a taller phone keep every text in its box: one run each, side by side.
struct StyleCase {
    const char* name;
    const char* env;
    const char* size;
    int w, h;
};

class StyleLooks : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleLooks, EveryTextStaysInItsBox) {
    const StyleCase& c = GetParam();
    const ScenarioFolder dir(std::string("style-") + c.name);
    const GameRun run = Play(dir, c.env, c.size);
    CheckScreens(dir, run, c.w, c.h);
    EXPECT_EQ(run.output.find("No specific locale found"), std::string::npos) << "the locale is used";
}

INSTANTIATE_TEST_SUITE_P(LongTranslationsAndATallerPhone, StyleLooks,
                         ::testing::Values(StyleCase{"fr", "LANGUAGE=fr LANG=fr_FR.UTF-8", "", 540, 960},
                                           StyleCase{"es", "LANGUAGE=es LANG=es_ES.UTF-8", "", 540, 960},
                                           StyleCase{"de", "LANGUAGE=de LANG=de_DE.UTF-8", "", 540, 960},
                                           StyleCase{"pt", "LANGUAGE=pt LANG=pt_BR.UTF-8", "", 540, 960},
                                           StyleCase{"tall", "LANGUAGE=de LANG=de_DE.UTF-8",
                                                     "--width 540 --height 1170", 540, 1170}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace sb
