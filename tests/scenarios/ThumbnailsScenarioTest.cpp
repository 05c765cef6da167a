// The cannon skins' thumbnails through the real binary: the main scene starts on an offscreen device,
// every skin's thumbnail is written out, and each picture is checked for a whole cannon on a
// transparent background, in colours of its own; the skins screen's slots show those pictures.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

namespace sb {
namespace {

using namespace scenario;

TEST(ThumbnailsScenario, EveryCannonSkinGetsAWholeCannonInItsOwnColours) {
    const ScenarioFolder dir("thumbnails");
    const GameRun run = dir.RunScript("thumbnails.jsonl", "--scene scenes/main");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Json>& dumps = run.dumps;
    const std::string& output = run.output;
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
    for (const auto& entry : fs::directory_iterator(dir.Data() / "thumbnails")) {
        const std::string name = entry.path().stem().string();
        const Picture t = LoadPicture(entry.path(), 4);
        ASSERT_EQ(t.w, 160) << name;
        ASSERT_EQ(t.h, 160) << name;
        // Nothing touches the border: the whole cannon is in the picture, on a transparent ground.
        for (int i = 0; i < 160; ++i)
            for (auto [x, y] : {std::pair{i, 0}, {i, 159}, {0, i}, {159, i}})
                ASSERT_EQ(t.Alpha(x, y), 0) << name << " at " << x << ", " << y;
        int solid = 0;
        std::array<double, 3> sum{};
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
                if (t.Alpha(x, y) == 255) {
                    ++solid;
                    const Rgb p = t.At(x, y);
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] += p[c];
                }
        EXPECT_GT(solid, 160 * 160 / 4) << name << ": the cannon fills a good part of its picture";
        EXPECT_GT(t.Alpha(80, 80), 0) << name << ": something in the middle";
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
}

} // namespace
} // namespace sb
