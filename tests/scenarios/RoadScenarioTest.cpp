// The road of one run through the real binary on the main scene: the script plays it from the title
// to the title again, photographing every screen; each picture is checked inside the rectangles the
// dumps give (the screen's root shown, text drawn in its labels), and the dumped states say what was
// banked, doubled and offered, and how many runs were started.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels of a rectangle [left, top, right, bottom] that stand out from its most common colour: the
    // strokes of a text over its background.
    int Inked(const Json& rect) const {
        const int x0 = std::max(0, static_cast<int>(rect[0].get<double>()));
        const int y0 = std::max(0, static_cast<int>(rect[1].get<double>()));
        const int x1 = std::min(w, static_cast<int>(rect[2].get<double>()));
        const int y1 = std::min(h, static_cast<int>(rect[3].get<double>()));
        std::vector<int> counts(4096, 0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = At(x, y);
                ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
            }
        int background = 0;
        for (int i = 1; i < 4096; ++i)
            if (counts[i] > counts[background])
                background = i;
        const std::array<int, 3> bg{((background >> 8) & 15) * 16 + 8, ((background >> 4) & 15) * 16 + 8,
                                    (background & 15) * 16 + 8};
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = At(x, y);
                if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 90)
                    ++n;
            }
        return n;
    }
};

Picture Load(const fs::path& file) {
    Picture pic;
    int channels = 0;
    if (unsigned char* pixels = stbi_load(file.string().c_str(), &pic.w, &pic.h, &channels, 3)) {
        pic.rgb.assign(pixels,
                       pixels + static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) * 3);
        stbi_image_free(pixels);
    }
    return pic;
}

class RoadScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sb-road-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const std::string command = "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " +
                                    (dir / "data").string() +
                                    " --headless --rewarded-available true --rewarded-earned true --script " +
                                    SB_SCENARIO_DIR + "/road.jsonl 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 8192> buffer{};
        std::string line;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
            line += buffer.data();
            if (line.empty() || line.back() != '\n')
                continue;
            output += line;
            if (line[0] == '{')
                dumps.push_back(Json::parse(line));
            line.clear();
        }
        const int status = pclose(pipe);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The dump of `path` (an object path, or a component type for dumps by type) at `at` seconds.
    const Json& Dump(double at, const std::string& path) const {
        for (const Json& d : dumps)
            if (std::abs(d["at"].get<double>() - at) < 1e-6 && (d["path"] == path || d["type"] == path))
                return d;
        static const Json none = Json::object();
        ADD_FAILURE() << "no dump of " << path << " at " << at << "\n" << output;
        return none;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++n;
        return n;
    }
    int Analytics(const std::string& id) const {
        std::ifstream in(dir / "data" / "analytics.jsonl");
        int n = 0;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && Json::parse(l)["id"] == id)
                ++n;
        return n;
    }
    // The screen's root is up and every label named has its text drawn inside its rectangle.
    void ExpectShown(const std::string& picture, double at, const std::string& root,
                     const std::vector<std::string>& labels) const {
        const Picture pic = Load(dir / picture);
        ASSERT_EQ(pic.w, 540) << picture << "\n" << output;
        ASSERT_EQ(pic.h, 960) << picture;
        EXPECT_EQ(Dump(at, root)["active"], true) << root << " shown in " << picture;
        for (const std::string& label : labels) {
            const Json& d = Dump(at, label);
            ASSERT_TRUE(d.contains("screenRect")) << label;
            EXPECT_EQ(d["active"], true) << label;
            EXPECT_FALSE(d["fields"]["text"].get<std::string>().empty()) << label;
            EXPECT_GT(pic.Inked(d["screenRect"]), 60) << "the text of " << label << " drawn in " << picture;
        }
    }

    fs::path dir;
    std::string output;
    std::vector<Json> dumps;
    int exitCode = -1;
};

const std::string M = "UI/Menus/";

TEST_F(RoadScenario, TitlePlayWinDoubleLoseSecondChanceLoseRetryTitle) {
    ASSERT_EQ(exitCode, 0) << output;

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
    ExpectShown("road_cleared.png", 15.0, M + "CoreGame/Spawn/LevelCleared",
                {M + "CoreGame/Spawn/LevelCleared/Panel/Title/Label"});
    EXPECT_EQ(Dump(15.0, M + "CoreGame/Spawn/LevelCleared/Panel/Double")["active"], true);

    // Doubled through the rewarded video's own screen, once: one video for the tap and the request
    // after it, and the offer gone.
    ExpectShown("road_video.png", 16.5, "Ads/Rewarded", {"Ads/Rewarded/Caption"});
    EXPECT_EQ(Dump(20.9, "AppController")["fields"]["PendingCurrencyDoubled"], true);
    EXPECT_EQ(Dump(20.9, M + "CoreGame/Spawn/LevelCleared/Panel/Double")["active"], false);
    EXPECT_EQ(Count("Rewarded video shown: double_pending_currency"), 1) << output;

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
    EXPECT_EQ(Count("Rewarded video shown: GameOver_Continue"), 1) << output;

    // Lost again: no second offer, only Retry.
    EXPECT_EQ(Dump(again, "CoreController")["fields"]["CurrentState"], "GAME_OVER");
    const Picture lost = Load(dir / "road_game_over_again.png");
    EXPECT_EQ(Dump(again, M + "GameOver")["active"], true);
    EXPECT_EQ(Dump(again, M + "GameOver/Panel/Continue")["active"], false);
    EXPECT_EQ(Dump(again, M + "GameOver/Panel/Retry")["active"], true);
    EXPECT_GT(lost.Inked(Dump(again, M + "GameOver/Panel/Retry")["screenRect"]), 60) << "Retry's label";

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
