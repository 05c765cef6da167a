// The popups and end-of-run screens in their finished look, through the real binary: the empty
// leaderboard, game over with its second chance, the rewarded video paying for it, the leave-the-level
// question and the level-cleared panel are photographed, and each picture is checked inside the
// rectangles the game dumps (the panel drawn, text drawn inside its labels and not spilling out of
// them), in every locale and on a taller phone. No golden images.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // picture pixels, top-left origin
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;

    Rgb At(int x, int y) const {
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    static int Distance(Rgb a, Rgb b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }
    template <class F>
    void Each(const Box& b, F&& f) const {
        for (int y = std::max(0, b.y0); y < std::min(h, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(w, b.x1); ++x)
                f(At(x, y));
    }
    // The share of a box's pixels within `tolerance` of a colour.
    double Share(const Box& b, Rgb c, int tolerance = 40) const {
        int n = 0, all = 0;
        Each(b, [&](Rgb p) {
            n += Distance(p, c) <= tolerance;
            ++all;
        });
        return all ? static_cast<double>(n) / all : 0;
    }
    // The box's most common colour (to a few levels): the background text is drawn on.
    Rgb Background(const Box& b) const {
        std::map<Rgb, int> counts;
        Each(b, [&](Rgb p) { ++counts[{p[0] / 8 * 8, p[1] / 8 * 8, p[2] / 8 * 8}]; });
        Rgb best{0, 0, 0};
        int most = -1;
        for (const auto& [c, n] : counts)
            if (n > most)
                most = n, best = c;
        return best;
    }
    // The share of a box's pixels far from its background: the ink of a text.
    double Ink(const Box& b) const {
        const Rgb bg = Background(b);
        int n = 0, all = 0;
        Each(b, [&](Rgb p) {
            n += Distance(p, bg) > 150;
            ++all;
        });
        return all ? static_cast<double>(n) / all : 0;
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

constexpr Rgb Panel{27, 36, 80}, Ink{11, 16, 40};

struct GameRun {
    fs::path dir;
    std::string output;
    int status = -1;
    std::vector<Json> dumps;

    const Json& Dump(const std::string& path) const {
        static const Json none;
        for (const Json& d : dumps)
            if (d["path"] == path)
                return d;
        ADD_FAILURE() << "no dump of " << path;
        return none;
    }
    Box RectOf(const std::string& path) const {
        const Json& d = Dump(path);
        if (!d.contains("screenRect") || !d["screenRect"].is_array())
            return {};
        const Json& r = d["screenRect"];
        return {static_cast<int>(r[0].get<double>()), static_cast<int>(r[1].get<double>()),
                static_cast<int>(r[2].get<double>()), static_cast<int>(r[3].get<double>())};
    }
};

GameRun Play(const std::string& name, const std::string& env, const std::string& size) {
    GameRun run;
    run.dir = fs::temp_directory_path() / ("sb-style-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir / "data");
    const std::string command = "cd " + run.dir.string() + " && " + env + " " + SB_GAME_BINARY +
                                " --data-dir " + (run.dir / "data").string() + " " + size +
                                " --headless --scene scenes/main --script " + SB_SCENARIO_DIR +
                                "/style_screens.jsonl 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 8192> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.output += buffer.data();
        if (buffer[0] == '{')
            run.dumps.push_back(Json::parse(std::string(buffer.data())));
    }
    run.status = pclose(pipe);
    return run;
}

// The label's text is drawn inside it, and (where its background goes on around it: not a button's
// label, whose button's rim is just outside) none of it in the strips just left and right of it.
void ExpectTextInside(const Picture& pic, const GameRun& run, const std::string& label,
                      const std::string& what, bool margins = true) {
    const Box b = run.RectOf(label);
    ASSERT_GT(b.x1 - b.x0, 0) << what;
    EXPECT_GT(pic.Ink(b), 0.02) << what << ": its text is drawn";
    if (!margins)
        return;
    const int mid0 = b.y0 + (b.y1 - b.y0) / 4, mid1 = b.y1 - (b.y1 - b.y0) / 4;
    EXPECT_LT(pic.Ink({b.x0 - 6, mid0, b.x0, mid1}), 0.01) << what << ": nothing spills out on the left";
    EXPECT_LT(pic.Ink({b.x1, mid0, b.x1 + 6, mid1}), 0.01) << what << ": nothing spills out on the right";
}

void CheckScreens(const GameRun& run, int width, int height) {
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    auto shot = [&](const std::string& file) {
        Picture p = Load(run.dir / file);
        EXPECT_EQ(p.w, width) << file;
        EXPECT_EQ(p.h, height) << file;
        return p;
    };
    auto inside = [&](const Box& inner, const Box& outer) {
        return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
    };
    const Box screen{0, 0, width, height};

    const Picture board = shot("style_leaderboard.png");
    const std::string lb = "UI/Menus/Leaderboard/Panel";
    EXPECT_TRUE(inside(run.RectOf(lb), screen));
    EXPECT_GT(board.Share(run.RectOf(lb), Panel), 0.4) << "the leaderboard's panel";
    ExpectTextInside(board, run, lb + "/Title/Label", "the leaderboard's title");
    ExpectTextInside(board, run, lb + "/Empty", "no scores yet, it says");
    ExpectTextInside(board, run, lb + "/Close/Label", "its close button", false);
    EXPECT_EQ(run.Dump("UI/Menus/Leaderboard")["active"], false) << "closed by its button";

    const Picture over = shot("style_game_over.png");
    const std::string go = "UI/Menus/GameOver/Panel";
    EXPECT_TRUE(inside(run.RectOf(go), screen));
    EXPECT_GT(over.Share(run.RectOf(go), Panel), 0.2)
        << "the game-over panel, around its score card and offer";
    ExpectTextInside(over, run, go + "/Title/Label", "game over's title");
    ExpectTextInside(over, run, go + "/Continue/Label", "the second chance", false);
    EXPECT_GT(over.Share(run.RectOf(go + "/Continue/Clock/Timer"), Ink), 0.3) << "the clock's dial";
    EXPECT_GT(over.Ink(run.RectOf(go + "/Continue/Clock/Timer")), 0.02) << "the seconds left on it";

    const Picture video = shot("style_video.png");
    const std::string v = "Ads/Rewarded/Video";
    EXPECT_GT(run.Dump("Ads/Rewarded")["fields"]["gaugeRatio"].get<double>(), 0.2) << "the video plays";
    ExpectTextInside(video, run, v + "/Pitch", "the ad's pitch");
    // The gauge's filled part, gold from its left end, and still empty at its right end.
    const Box gauge = run.RectOf(v + "/Gauge");
    const int gw = gauge.x1 - gauge.x0;
    EXPECT_GT(video.Share({gauge.x0 + 6, gauge.y0 + 6, gauge.x0 + gw / 6, gauge.y1 - 6}, {255, 213, 74}, 60),
              0.8)
        << "the gauge fills";
    EXPECT_LT(video.Share({gauge.x1 - gw / 4, gauge.y0 + 6, gauge.x1 - 8, gauge.y1 - 6}, {255, 213, 74}, 60),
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
    EXPECT_TRUE(inside(run.RectOf(lc), screen));
    EXPECT_GT(cleared.Share(run.RectOf(lc), Panel), 0.3) << "the level-cleared panel";
    ExpectTextInside(cleared, run, lc + "/Title/Label", "level cleared's title");
    ExpectTextInside(cleared, run, lc + "/Coins/CurrencyCaption", "the coins caption");
    ExpectTextInside(cleared, run, lc + "/Continue/Label", "continue", false);
}

TEST(StyleScenario, ThePopupsAndEndOfRunScreensArePhotographedInTheirLook) {
    const GameRun run = Play("en", "LANGUAGE=en", "");
    CheckScreens(run, 540, 960);
    fs::remove_all(run.dir);
}

TEST(StyleScenario, LongTranslationsAndATallerPhoneKeepEveryTextInItsBox) {
    struct Case {
        const char* name;
        const char* env;
        const char* size;
        int w, h;
    } cases[] = {
        {"fr", "LANGUAGE=fr LANG=fr_FR.UTF-8", "", 540, 960},
        {"es", "LANGUAGE=es LANG=es_ES.UTF-8", "", 540, 960},
        {"de", "LANGUAGE=de LANG=de_DE.UTF-8", "", 540, 960},
        {"pt", "LANGUAGE=pt LANG=pt_BR.UTF-8", "", 540, 960},
        {"tall", "LANGUAGE=de LANG=de_DE.UTF-8", "--width 540 --height 1170", 540, 1170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = Play(c.name, c.env, c.size);
        CheckScreens(run, c.w, c.h);
        EXPECT_EQ(run.output.find("No specific locale found"), std::string::npos) << "the locale is used";
        fs::remove_all(run.dir);
    }
}

} // namespace
} // namespace sb
