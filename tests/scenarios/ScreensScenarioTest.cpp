// The screens through the real binary: a script walks the preview scene's menus, photographs each one
// offscreen, and each picture is checked for what must be on it (its panel shown, text drawn inside
// its labels), not against a golden image.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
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

// Pixels lie row by row from the top, three bytes each with no padding, so rgb holds w * h * 3
// bytes; it stays empty when loading failed.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        // x and y must lie inside the picture; Share clamps its box before calling. With w = 540,
        // the pixel (2, 1) starts at byte (540 + 2) * 3 = 1626.
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The share of a box's pixels close to a colour (or, with `differ`, far from it).
    double Share(const std::array<int, 4>& box, std::array<int, 3> c, int tolerance = 40,
                 bool differ = false) const {
        int n = 0, all = 0;
        // Right and bottom edges are exclusive, and clamping leaves out the part of a box that
        // lies off the picture, so the share is taken over visible pixels only.
        for (int y = std::max(0, box[1]); y < std::min(h, box[3]); ++y)
            for (int x = std::max(0, box[0]); x < std::min(w, box[2]); ++x) {
                const auto p = At(x, y);
                // The tolerance bounds the sum over the three channels, not each one: (245, 203,
                // 64) is 30 away from Gold and counts as close at 40.
                const int d = std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]);
                // The comparison with differ flips the test, so the same loop counts either the
                // close pixels or the far ones.
                n += (d <= tolerance) != differ;
                ++all;
            }
        // A box with no visible pixels gives 0, which fails the "greater than" checks instead of
        // dividing by zero.
        return all ? static_cast<double>(n) / all : 0;
    }
};

Picture Load(const fs::path& file) {
    Picture pic;
    int channels = 0;
    // The final 3 makes stb deliver RGB whatever the file holds, so the copy is sized by 3 and not
    // by channels.
    if (unsigned char* pixels = stbi_load(file.string().c_str(), &pic.w, &pic.h, &channels, 3)) {
        pic.rgb.assign(pixels,
                       pixels + static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) * 3);
        stbi_image_free(pixels);
    }
    return pic;
}

constexpr std::array<int, 3> Gold{255, 213, 74}, Orange{255, 138, 61}, Panel{27, 36, 80},
    White{255, 255, 255}, Ink{11, 16, 40};

TEST(ScreensScenario, TheScreensArePhotographedWithTheirPanelsAndTexts) {
    // The process id keeps test processes running side by side apart; a folder left by an earlier
    // process with the same id is cleared first.
    const fs::path dir = fs::temp_directory_path() / ("sb-screens-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The game starts inside the folder, so the script's relative picture names land there, and
    // 2>&1 brings its errors into the text shown on failure.
    const std::string command =
        "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " + (dir / "data").string() +
        " --headless --scene scenes/menus_preview --script " + SB_SCENARIO_DIR + "/screens_walk.jsonl 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    std::vector<Json> dumps;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        output += buffer.data();
        // A line starting with a brace is taken as a dump; the rest is kept only as log text.
        if (buffer[0] == '{')
            dumps.push_back(Json::parse(std::string(buffer.data())));
    }
    // Called after reading to the end, it waits for the game and returns a wait status, not an
    // exit code. WIFEXITED comes first so that death by a signal fails too.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // nth drops only on a matching path, because && stops early. For nth = 1 the first match
    // lowers it to 0 and the second is returned. The fallback is static so that the returned
    // reference stays valid.
    auto dump = [&](const std::string& path, int nth = 0) -> const Json& {
        static const Json none;
        for (const Json& d : dumps)
            if (d["path"] == path && nth-- == 0)
                return d;
        ADD_FAILURE() << "no dump of " << path;
        return none;
    };
    // Takes the path's first dump, even when it was dumped several times, and cuts fractions off.
    auto rect = [&](const std::string& path) {
        const Json& r = dump(path)["screenRect"];
        return std::array<int, 4>{static_cast<int>(r[0].get<double>()), static_cast<int>(r[1].get<double>()),
                                  static_cast<int>(r[2].get<double>()), static_cast<int>(r[3].get<double>())};
    };
    EXPECT_EQ(dump("UI/Menus/MainMenu")["active"], true) << "the title is shown at start";
    EXPECT_EQ(dump("UI/Menus/Confirm", 0)["active"], true) << "the back button asked first";
    EXPECT_EQ(dump("UI/Menus/Confirm", 1)["active"], false) << "No closed the question";

    const Picture title = Load(dir / "screens_main.png");
    ASSERT_EQ(title.w, 540) << output;
    ASSERT_EQ(title.h, 960);
    EXPECT_GT(title.Share(rect("UI/Menus/MainMenu/Banner/Title"), Gold), 0.1) << "the game's name in gold";
    EXPECT_GT(title.Share(rect("UI/Menus/MainMenu/Stats"), Panel), 0.4) << "the level and best score's panel";

    const Picture over = Load(dir / "screens_game_over.png");
    EXPECT_GT(over.Share(rect("UI/Menus/GameOver/Panel"), Panel), 0.2) << "the game-over panel";
    EXPECT_GT(over.Share(rect("UI/Menus/GameOver/Panel/Title/Label"), Orange, 60), 0.4) << "its title's pill";
    EXPECT_GT(over.Share(rect("UI/Menus/GameOver/Panel/Title/Label"), Ink, 60), 0.1) << "its title's text";
    EXPECT_GT(over.Share(rect("UI/Menus/GameOver/Panel/Retry"), {91, 108, 255}, 60), 0.4)
        << "the retry button: no second chance without a run";
    EXPECT_GT(over.Share(rect("UI/Menus/GameOver/Panel/Retry/Label"), White, 60), 0.02) << "its label";

    const Picture confirm = Load(dir / "screens_confirm.png");
    EXPECT_GT(confirm.Share(rect("UI/Menus/Confirm/Box"), Panel), 0.4) << "the question's box";
    EXPECT_GT(confirm.Share(rect("UI/Menus/Confirm/Box/Yes"), Orange, 60), 0.4) << "Yes";
    EXPECT_GT(confirm.Share(rect("UI/Menus/Confirm/Box/Question"), White, 60), 0.03)
        << "the question drawn inside its box";
    // A failed ASSERT returns before this, which leaves the pictures on disk to look at.
    fs::remove_all(dir);
}

} // namespace
} // namespace sb
