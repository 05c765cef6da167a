// The saga map and a challenge event through the real binary: a first run levels the record up to
// index 14, a second walks title → map → event popup → challenge run → back to the map → Escape, and
// each picture is checked inside the rectangles that the dumps give for what must be on it.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

constexpr Rgb Gold{255, 213, 74}, Orange{255, 138, 61}, Blue{91, 108, 255}, Green{73, 209, 125},
    White{255, 255, 255};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Pixels close to a colour inside a dumped screenRect [left, top, right, bottom].
    int Near(const Json& rect, Rgb c, int tolerance = 60) const {
        const int x0 = std::max(0, static_cast<int>(rect[0].get<double>()));
        const int y0 = std::max(0, static_cast<int>(rect[1].get<double>()));
        const int x1 = std::min(w, static_cast<int>(rect[2].get<double>()));
        const int y1 = std::min(h, static_cast<int>(rect[3].get<double>()));
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p =
                    rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
                if (std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) <= tolerance)
                    ++n;
            }
        return n;
    }
};

double Area(const Json& rect) {
    return (rect[2].get<double>() - rect[0].get<double>()) * (rect[3].get<double>() - rect[1].get<double>());
}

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

// Runs the game in `dir`; the JSON lines it prints are the dumps.
int RunGame(const fs::path& dir, const std::string& script, std::vector<Json>& dumps, std::string& output) {
    const std::string command = "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " +
                                (dir / "data").string() + " --headless --scene scenes/main --script " +
                                script + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 8192> buffer{};
    output.clear();
    dumps.clear();
    std::string line;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        output += buffer.data();
        line += buffer.data();
        if (line.empty() || line.back() != '\n')
            continue; // a dump longer than the buffer
        if (line[0] == '{')
            if (Json j = Json::parse(line, nullptr, false); !j.is_discarded())
                dumps.push_back(std::move(j));
        line.clear();
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SagaScenario, TheMapAndAChallengeEventFromTheTitleAndBack) {
    const fs::path dir = fs::temp_directory_path() / ("sb-saga-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::vector<Json> dumps;
    std::string output;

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
    ASSERT_EQ(RunGame(dir, (dir / "seed.jsonl").string(), dumps, output), 0) << output;

    ASSERT_EQ(RunGame(dir, std::string(SB_SCENARIO_DIR) + "/saga_walk.jsonl", dumps, output), 0) << output;
    ASSERT_EQ(dumps.size(), 14u) << output;
    const Json &mapButton = dumps[0], &map = dumps[1], &viewport = dumps[2], &mapTitle = dumps[3],
               &current = dumps[4], &timer = dumps[5], &popupTitle = dumps[6], &play = dumps[7],
               &core = dumps[8], &score = dumps[9], &mainBack = dumps[10], &mapBack = dumps[11],
               &mapClosed = dumps[12], &mainClosed = dumps[13];

    const Picture title = Load(dir / "saga_title.png");
    ASSERT_EQ(title.w, 540) << output;
    ASSERT_EQ(mapButton["active"], true) << "the map button shows at this level";
    EXPECT_GT(title.Near(mapButton["screenRect"], Blue), Area(mapButton["screenRect"]) * 0.5)
        << "the map button";
    EXPECT_GT(title.Near(mapButton["screenRect"], White), 100) << "its label";

    const Picture shown = Load(dir / "saga_map.png");
    EXPECT_EQ(map["active"], true) << "the map button opened the map";
    EXPECT_GT(shown.Near(mapTitle["screenRect"], Gold), 300) << "the map's title drawn in its label";
    // Centred on the current level: the button of index 14 stands at the viewport's middle plus the offset.
    // (Pictures count y downwards, the interface upwards.)
    const Json &at = current["screenRect"], &view = viewport["screenRect"];
    EXPECT_NEAR((at[1].get<double>() + at[3].get<double>()) / 2,
                (view[1].get<double>() + view[3].get<double>()) / 2 -
                    viewport["fields"]["gotoDeltaY"].get<double>(),
                2);
    EXPECT_GT(shown.Near(at, Orange), 2500) << "the current level's disk";
    EXPECT_TRUE(
        std::regex_match(timer["fields"]["text"].get<std::string>(), std::regex(R"(\d\dh \d\dm \d\ds)")))
        << timer["fields"]["text"];
    EXPECT_GT(shown.Near(timer["screenRect"], White), 150) << "the time left drawn";

    const Picture popup = Load(dir / "saga_popup.png");
    EXPECT_GT(popup.Near(popupTitle["screenRect"], Gold), 300) << popupTitle["fields"]["text"];
    EXPECT_GT(popup.Near(play["screenRect"], Green), Area(play["screenRect"]) * 0.5) << "the play button";
    EXPECT_GT(popup.Near(play["screenRect"], White), 300) << "its label";

    const Picture run = Load(dir / "saga_challenge_run.png");
    EXPECT_EQ(core["fields"]["CurrentState"], "STARTED") << "the play button started the run";
    EXPECT_NE(core["fields"]["levelPreviousSection"].dump().find("challenges/"), std::string::npos)
        << "a challenge's sections are played";
    EXPECT_GT(run.Near(score["screenRect"], Gold), 60) << "the in-game score";

    EXPECT_EQ(mainBack["active"], true);
    EXPECT_EQ(mapBack["active"], true) << "after a challenge the map comes over the main menu";
    const Picture back = Load(dir / "saga_back.png");
    EXPECT_GT(back.Near(mapTitle["screenRect"], Gold), 300);

    EXPECT_EQ(mapClosed["active"], false) << "Escape closed the map";
    EXPECT_EQ(mainClosed["active"], true) << "and left the main menu";
    const Picture closed = Load(dir / "saga_closed.png");
    EXPECT_GT(closed.Near(mapButton["screenRect"], Blue), Area(mapButton["screenRect"]) * 0.5)
        << "the title's map button is seen again";
    fs::remove_all(dir);
}

} // namespace
} // namespace sb
