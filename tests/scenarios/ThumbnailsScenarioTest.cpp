// The cannon skins' thumbnails through the real binary: the main scene starts on an offscreen device,
// every skin's thumbnail is written out, and each picture is checked for a whole cannon on a
// transparent background, in colours of its own; the skins screen's slots show those pictures.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;

struct Thumbnail {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4;
    }
};

Thumbnail Load(const fs::path& file) {
    Thumbnail t;
    int channels = 0;
    if (unsigned char* pixels = stbi_load(file.string().c_str(), &t.w, &t.h, &channels, 4)) {
        t.rgba.assign(pixels, pixels + static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4);
        stbi_image_free(pixels);
    }
    return t;
}

TEST(ThumbnailsScenario, EveryCannonSkinGetsAWholeCannonInItsOwnColours) {
    const fs::path dir = fs::temp_directory_path() / ("sb-thumbnails-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string command = "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " +
                                (dir / "data").string() + " --headless --scene scenes/main --script " +
                                SB_SCENARIO_DIR + "/thumbnails.jsonl 2>&1";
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
    ASSERT_EQ(dumps.size(), 4u) << output;
    EXPECT_EQ(dumps[0]["fields"]["size"], 160);
    EXPECT_EQ(dumps[0]["fields"]["drawn"], 10);
    // The slots show what the scene's picture book holds: the cannons' renders, the ambiances' swatches.
    EXPECT_EQ(dumps[1]["fields"]["texture"], "generated/renders/canon_copper") << output;
    EXPECT_EQ(dumps[2]["fields"]["texture"], "generated/renders/canon_obsidian") << output;
    EXPECT_EQ(dumps[3]["fields"]["texture"], "generated/thumbnails/ambiance_nature") << output;
    EXPECT_NE(output.find("10 cannon skin thumbnails drawn in "), std::string::npos) << output;
    EXPECT_NE(output.find("10 of 10 cannon skin thumbnails written to "), std::string::npos) << output;

    std::map<std::string, std::array<double, 3>> means;
    for (const auto& entry : fs::directory_iterator(dir / "data" / "thumbnails")) {
        const std::string name = entry.path().stem().string();
        const Thumbnail t = Load(entry.path());
        ASSERT_EQ(t.w, 160) << name;
        ASSERT_EQ(t.h, 160) << name;
        // Nothing touches the border: the whole cannon is in the picture, on a transparent ground.
        for (int i = 0; i < 160; ++i)
            for (auto [x, y] : {std::pair{i, 0}, {i, 159}, {0, i}, {159, i}})
                ASSERT_EQ(t.At(x, y)[3], 0) << name << " at " << x << ", " << y;
        int solid = 0;
        std::array<double, 3> sum{};
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
                if (const unsigned char* p = t.At(x, y); p[3] == 255) {
                    ++solid;
                    for (int c = 0; c < 3; ++c)
                        sum[static_cast<std::size_t>(c)] += p[c];
                }
        EXPECT_GT(solid, 160 * 160 / 4) << name << ": the cannon fills a good part of its picture";
        EXPECT_GT(t.At(80, 80)[3], 0) << name << ": something in the middle";
        for (double& s : sum)
            s /= std::max(solid, 1);
        means[name] = sum;
    }
    ASSERT_EQ(means.size(), 10u);
    // Skins differ by their paint: no two pictures have the same colouring.
    for (auto a = means.begin(); a != means.end(); ++a)
        for (auto b = std::next(a); b != means.end(); ++b) {
            const double d = std::abs(a->second[0] - b->second[0]) + std::abs(a->second[1] - b->second[1]) +
                             std::abs(a->second[2] - b->second[2]);
            EXPECT_GT(d, 6.0) << a->first << " and " << b->first << " look alike";
        }
    // The classic skin's gun-metal cannon is darker than the ivory one.
    const auto lightness = [&](const std::string& n) { return means[n][0] + means[n][1] + means[n][2]; };
    EXPECT_LT(lightness("canon_classic"), lightness("canon_ivory"));
    fs::remove_all(dir);
}

} // namespace
} // namespace sb
