// The debug panel through the real binary on the main scene: the hidden corner, a refused and then an
// accepted password, a section searched and played, a typed background colour over hidden scenery, and
// Escape closing the result list and then the panel. Each picture is checked inside the rectangles the
// script dumps.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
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
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    Rgb At(int x, int y) const {
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The share of a box's pixels within `tolerance` of a colour (or, with `differ`, farther from it).
    double Share(const Box& b, Rgb c, int tolerance = 40, bool differ = false) const {
        int n = 0, all = 0;
        for (int y = std::max(0, b.y0); y < std::min(h, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(w, b.x1); ++x) {
                const Rgb p = At(x, y);
                const int d = std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]);
                n += (d <= tolerance) != differ ? 1 : 0;
                ++all;
            }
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

Box RectOf(const Json& dump) {
    const Json& r = dump.at("screenRect");
    return {static_cast<int>(r[0].get<double>()), static_cast<int>(r[1].get<double>()),
            static_cast<int>(r[2].get<double>()), static_cast<int>(r[3].get<double>())};
}

constexpr Rgb Panel{27, 36, 80}, Gold{255, 213, 74}, Blue{91, 108, 255}, HotPink{255, 105, 180};

class DebugScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sb-debug-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const std::string command = "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " +
                                    (dir / "data").string() + " --headless --scene scenes/main --script " +
                                    SB_SCENARIO_DIR + "/debug_walk.jsonl 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 8192> buffer{};
        std::string line;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
            line += buffer.data();
            if (line.empty() || line.back() != '\n')
                continue; // a dump longer than the buffer
            output += line;
            if (line[0] == '{')
                dumps.push_back(Json::parse(line));
            line.clear();
        }
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The n-th dump (from 0) of that object and type, in script order.
    const Json& Dump(const std::string& path, const std::string& type, int n = 0) const {
        for (const Json& d : dumps)
            if (d["path"] == path && d["type"] == type && n-- == 0)
                return d;
        static const Json none = Json::object();
        ADD_FAILURE() << "no dump of " << path << " " << type;
        return none;
    }
    Picture Shot(const std::string& name) const {
        Picture pic = Load(dir / name);
        EXPECT_EQ(pic.w, 540) << name;
        return pic;
    }

    fs::path dir;
    std::string output;
    std::vector<Json> dumps;
};

TEST_F(DebugScenario, ThePanelOpensWithThePasswordPlaysASectionPaintsTheBackgroundAndClosesOnBack) {
    ASSERT_EQ(dumps.size(), 15u) << output;
    const std::string toggle = "Debug/Toggle", list = "Debug/Panel/Content/Box/Scroll/List";

    // Four quick taps on the hidden corner: the password box, its title drawn.
    const Picture password = Shot("debug_password.png");
    const Json& box = Dump("Debug/Panel/Password/Box", "RectTransform");
    EXPECT_EQ(box["active"], true);
    EXPECT_GT(password.Share(RectOf(box), Panel), 0.5) << "the password box is shown";
    EXPECT_GT(password.Share(RectOf(Dump("Debug/Panel/Password/Box/Title", "TextWrapper")), Gold), 0.02)
        << "its title is drawn";

    // A wrong password is refused and shows nowhere in the log or the dumps; the right one opens.
    EXPECT_EQ(Dump(toggle, "UIDebugToggle", 0)["fields"]["passwordLocked"], true);
    EXPECT_EQ(output.find("wrongpass"), std::string::npos) << output;
    const Json& opened = Dump(toggle, "UIDebugToggle", 1)["fields"];
    EXPECT_EQ(opened["passwordLocked"], false);
    EXPECT_EQ(opened["isVisible"], true);
    const Picture panel = Shot("debug_panel.png");
    const Json& infos = Dump("Debug/Panel/Content/Box/Infos", "TextWrapper");
    const std::string line = infos["fields"]["text"].get<std::string>();
    EXPECT_EQ(line.rfind("Version : ", 0), 0u) << line;
    EXPECT_NE(line.find("\n A/B Cohort : "), std::string::npos) << line;
    EXPECT_GT(panel.Share(RectOf(infos), Panel, 40, true), 0.02) << "the version line is drawn";
    EXPECT_GT(panel.Share(RectOf(Dump("Debug/Panel/Content/Box/Title", "TextWrapper")), Gold), 0.02);

    // "ARCH" finds the arch section; pressing it plays it.
    const Picture results = Shot("debug_results.png");
    const Json& result = Dump("Debug/Results/Box/Scroll/List/Result/Label", "TextWrapper");
    EXPECT_EQ(result["fields"]["text"], "arch");
    EXPECT_GT(results.Share(RectOf(result), Blue, 40, true), 0.01)
        << "the result's name is drawn on its button";
    EXPECT_GT(results.Share(RectOf(result), Blue), 0.5) << "over the button";
    EXPECT_EQ(Dump("Core", "CoreController")["fields"]["currentSectionPrefab"],
              "templates/sections/basic/arch");

    // The first Escape closes the result list only.
    EXPECT_EQ(Dump("Debug/Results", "UIMenuBase")["active"], false);
    EXPECT_EQ(Dump(toggle, "UIDebugToggle", 2)["fields"]["isVisible"], true);

    // "hotpink" typed over "#000000": the preview and, with the scenery hidden, the sky.
    const Picture colour = Shot("debug_colour.png");
    const Json& preview = Dump(list + "/BgColor/Preview", "Image");
    EXPECT_GT(colour.Share(RectOf(preview), HotPink, 12), 0.9) << "the preview takes the colour";

    // The second Escape closes the panel: the game shows again over a pink background.
    EXPECT_EQ(Dump(toggle, "UIDebugToggle", 3)["fields"]["isVisible"], false);
    const Picture closed = Shot("debug_closed.png");
    const Box screen = RectOf(Dump("Debug", "Canvas"));
    EXPECT_GT(closed.Share(screen, HotPink, 12), 0.2) << "the background clears to the typed colour";
    EXPECT_EQ(Dump("Debug/Panel", "UIDebugPanel")["active"], false) << "the panel is gone, the title shows";
}

} // namespace
} // namespace sb
