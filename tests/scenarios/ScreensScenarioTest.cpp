// The screens through the real binary: a script walks the preview scene's menus, photographs each one
// offscreen, and each picture is checked for what must be on it (its panel shown, text drawn inside
// its labels), not against a golden image.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;

// A picture as packed RGB, three bytes a pixel. When Load cannot read the file, the size stays 0
// and rgb empty. Neither method checks bounds, so a box has to lie inside w x h.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // How many pixels of a box (canvas units = pixels at 540 x 960) are close to a colour.
    int Near(int x0, int y0, int x1, int y1, std::array<int, 3> c, int tolerance = 40) const {
        // The far edges x1 and y1 are excluded, so a box holds (x1 - x0) * (y1 - y0) pixels.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = At(x, y);
                // The three channels share one tolerance: (245, 200, 80) is 10 + 13 + 6 = 29 away
                // from Gold and counts at 40.
                if (std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) <= tolerance)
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

// The closest two, Gold and Orange, are 0 + 75 + 13 = 88 apart. That is more than twice the
// default tolerance of 40, so no pixel can count as both.
constexpr std::array<int, 3> Gold{255, 213, 74}, Orange{255, 138, 61}, Panel{27, 36, 80},
    White{255, 255, 255};

TEST(ScreensScenario, TheScreensArePhotographedWithTheirPanelsAndTexts) {
    const fs::path dir = fs::temp_directory_path() / ("sb-screens-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The pictures are looked for in dir, so the game is started from there. The cd affects only
    // the shell popen starts, and the binary and script paths must still resolve after it.
    const std::string command =
        "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " + (dir / "data").string() +
        " --headless --scene scenes/menus_preview --script " + SB_SCENARIO_DIR + "/screens_walk.jsonl 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    std::vector<Json> dumps;
    // Each piece is parsed as it is read, so a dump has to fit in one fgets call, 4095 characters
    // at most.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        output += buffer.data();
        if (buffer[0] == '{')
            dumps.push_back(Json::parse(std::string(buffer.data())));
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ASSERT_EQ(dumps.size(), 3u) << output;
    EXPECT_EQ(dumps[0]["active"], true) << "the title is shown at start";
    EXPECT_EQ(dumps[1]["active"], true) << "the back button asked first";
    EXPECT_EQ(dumps[2]["active"], false) << "No closed the question";

    const Picture title = Load(dir / "screens_main.png");
    // At another size the boxes below would cover other parts of the screen.
    ASSERT_EQ(title.w, 540) << output;
    ASSERT_EQ(title.h, 960);
    // The box holds 480 x 170 = 81600 pixels and about a quarter must match, which leaves room for
    // the text on the banner.
    EXPECT_GT(title.Near(30, 90, 510, 260, Panel), 20000) << "the title banner";
    EXPECT_GT(title.Near(40, 100, 500, 190, Gold), 1500) << "the game's name in gold inside its label";
    EXPECT_GT(title.Near(120, 190, 420, 250, White), 200) << "tap to play";

    const Picture over = Load(dir / "screens_game_over.png");
    EXPECT_GT(over.Near(30, 200, 510, 260, Panel), 10000) << "the game-over panel";
    EXPECT_GT(over.Near(60, 160, 480, 230, Orange), 1500) << "its title";
    // 20000 of 300 x 100 = 30000 pixels: a filled button, more than orange lettering would give.
    EXPECT_GT(over.Near(120, 620, 420, 720, Orange), 20000)
        << "the retry button: no second chance without a run";

    const Picture confirm = Load(dir / "screens_confirm.png");
    EXPECT_GT(confirm.Near(64, 520, 260, 616, Orange), 12000) << "Yes";
    EXPECT_GT(confirm.Near(80, 340, 460, 420, White), 400) << "the question drawn inside its box";
    fs::remove_all(dir);
}

} // namespace
} // namespace sb
