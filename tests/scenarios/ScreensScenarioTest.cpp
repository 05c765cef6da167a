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

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels of a rectangle [left, top, right, bottom] that stand out from its most common colour: the
    // strokes of a text over its background, whatever the look's colours.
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
        int bg = 0;
        for (int i = 1; i < 4096; ++i)
            if (counts[i] > counts[bg])
                bg = i;
        const std::array<int, 3> c{((bg >> 8) & 15) * 16 + 8, ((bg >> 4) & 15) * 16 + 8, (bg & 15) * 16 + 8};
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = At(x, y);
                if (std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) > 90)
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

TEST(ScreensScenario, TheScreensArePhotographedWithTheirPanelsAndTexts) {
    const fs::path dir = fs::temp_directory_path() / ("sb-screens-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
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
        if (buffer[0] == '{')
            dumps.push_back(Json::parse(std::string(buffer.data())));
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    auto dump = [&](double at, const std::string& path) -> const Json& {
        for (const Json& d : dumps)
            if (std::abs(d["at"].get<double>() - at) < 1e-6 && d["path"] == path)
                return d;
        static const Json none = Json::object();
        ADD_FAILURE() << "no dump of " << path << " at " << at << "\n" << output;
        return none;
    };
    // Every label named is shown, has a text, and the text is drawn inside its rectangle.
    auto expectTexts = [&](const Picture& pic, double at, const std::vector<std::string>& labels) {
        for (const std::string& label : labels) {
            const Json& d = dump(at, "UI/Menus/" + label);
            ASSERT_TRUE(d.contains("screenRect")) << label;
            EXPECT_EQ(d["active"], true) << label;
            EXPECT_FALSE(d["fields"]["text"].get<std::string>().empty()) << label;
            EXPECT_GT(pic.Inked(d["screenRect"]), 60) << "the text of " << label;
        }
    };

    const Picture title = Load(dir / "screens_main.png");
    ASSERT_EQ(title.w, 540) << output;
    ASSERT_EQ(title.h, 960);
    EXPECT_EQ(dump(0.5, "UI/Menus/MainMenu")["active"], true) << "the title is shown at start";
    expectTexts(title, 0.5, {"MainMenu/Banner/Title", "MainMenu/Banner/Tagline"});

    const Picture over = Load(dir / "screens_game_over.png");
    EXPECT_EQ(dump(0.9, "UI/Menus/GameOver")["active"], true);
    EXPECT_EQ(dump(0.9, "UI/Menus/GameOver/Panel/Continue")["active"], false)
        << "no second chance without a run";
    expectTexts(over, 0.9, {"GameOver/Panel/Title/Label", "GameOver/Panel/Retry/Label"});

    const Picture confirm = Load(dir / "screens_confirm.png");
    EXPECT_EQ(dump(1.6, "UI/Menus/Confirm")["active"], true) << "the back button asked first";
    expectTexts(confirm, 1.6, {"Confirm/Box/Question", "Confirm/Box/Yes/Label"});
    EXPECT_EQ(dump(2.0, "UI/Menus/Confirm")["active"], false) << "No closed the question";
    fs::remove_all(dir);
}

} // namespace
} // namespace sb
