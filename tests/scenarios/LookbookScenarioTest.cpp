// The lookbook through the real binary: a picture per ambiance and per boss section, each within a
// phone's budget of draw calls and triangles, and in every ambiance's picture the lone glass target
// stands out from what is around it.
//
// The measure: CIE76 colour difference (ΔE*ab, D65, sRGB) of each of the target's pixels from the
// mean colour of a band around it (left, right and above: the sky and decor it is seen against; below
// is its perch), averaged over the target. The target's pixels are its projected box shrunk by a
// sixth on each side, so edge blur and the box's corners past the silhouette do not count. ΔE 2.3 is
// the smallest difference an eye sees side by side; 15 is one a player sees at a glance on a phone.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace sb {
namespace {

using namespace scenario;

constexpr double GlanceDeltaE = 15;
// What a phone's frame may ask of the renderer, shadow pass included.
constexpr int MaxDrawCalls = 150;
constexpr int MaxTriangles = 150000;
constexpr int Ambiances = 12;

using Lab = std::array<double, 3>;

Lab ToLab(const Rgb& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c[0]), g = linear(c[1]), b = linear(c[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Lab& a, const Lab& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Mean ΔE of the target's pixels from the mean of the band around it.
double GlassContrast(const Picture& pic, const Box& target) {
    const int w = target.Width(), h = target.Height();
    const Box inner{target.left + w / 6, target.top + h / 6, target.right - w / 6, target.bottom - h / 6};
    const int gap = std::max(2, w / 4), band = std::max(4, w / 2);
    const Box bands[] = {
        {target.left - gap - band, target.top, target.left - gap, target.bottom},   // left
        {target.right + gap, target.top, target.right + gap + band, target.bottom}, // right
        {target.left - gap - band, target.top - gap - band, target.right + gap + band, target.top - gap},
    };
    Lab ring{0, 0, 0};
    int n = 0;
    for (const Box& b : bands) {
        const Box c = pic.Clip(b);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x) {
                const Lab l = ToLab(pic.At(x, y));
                for (int i = 0; i < 3; ++i)
                    ring[i] += l[i];
                ++n;
            }
    }
    if (n == 0 || inner.Area() <= 0)
        return 0;
    for (double& v : ring)
        v /= n;
    double sum = 0;
    for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x)
            sum += DeltaE(ToLab(pic.At(x, y)), ring);
    return sum / inner.Area();
}

TEST(LookbookScenario, EveryAmbiancesGlassStandsOutAndEveryBossIsPictured) {
    const ScenarioFolder dir("lookbook");
    const GameRun run = dir.Run("lookbook --out " + (dir / "book").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json index = dir.ReadJson("book/lookbook.json");
    ASSERT_TRUE(index.is_array()) << run.output;

    std::set<std::string> ambiances, bosses;
    for (const Json& e : index) {
        const std::string file = e["file"];
        const Picture pic = dir.Load("book/" + file);
        ASSERT_EQ(pic.w, 540) << file;
        ASSERT_EQ(pic.h, 960) << file;
        EXPECT_GT(pic.Colours({0, 0, pic.w, pic.h}), 60u) << file << ": a scene, not a flat picture";
        EXPECT_GT(e["drawCalls"].get<int>(), 10) << file;
        EXPECT_LE(e["drawCalls"].get<int>(), MaxDrawCalls) << file;
        EXPECT_LE(e["triangles"].get<int>(), MaxTriangles) << file;
        if (e["ambiance"].get<std::string>().empty()) {
            bosses.insert(file);
            continue;
        }
        ambiances.insert(file);
        ASSERT_TRUE(e["glass"].is_object()) << file << ": the lone glass target is in view";
        const Box glass{static_cast<int>(e["glass"]["left"].get<double>()),
                        static_cast<int>(e["glass"]["top"].get<double>()),
                        static_cast<int>(e["glass"]["right"].get<double>()),
                        static_cast<int>(e["glass"]["bottom"].get<double>())};
        ASSERT_GT(glass.Width(), 12) << file;
        ASSERT_TRUE(glass.Inside({0, 0, pic.w, pic.h})) << file;
        const double contrast = GlassContrast(pic, glass);
        if (std::getenv("SB_TEST_LOG"))
            std::printf("%s: glass contrast ΔE %.1f\n", file.c_str(), contrast);
        EXPECT_GE(contrast, GlanceDeltaE) << file << ": the glass blends into its background";
    }
    EXPECT_EQ(ambiances.size(), static_cast<std::size_t>(Ambiances));
    EXPECT_GE(bosses.size(), 11u) << "every boss section of the pools";
}

// The same build draws the same book: the same counts and the same pixels, run after run. The core's
// pickups once came from the system's entropy, so a boss picture had a pickup (2 draws, 16,704
// triangles) one run in three and a showcase picture one spark more or less.
TEST(LookbookScenario, TheSameBuildDrawsTheSameBookEveryRun) {
    const ScenarioFolder dir("lookbook_again");
    for (const char* book : {"first", "second"}) {
        const GameRun run = dir.Run("lookbook --out " + (dir / book).string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const Json first = dir.ReadJson("first/lookbook.json");
    ASSERT_TRUE(first.is_array());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, dir.ReadJson("second/lookbook.json"));
    auto bytes = [&](const std::string& file) {
        std::ifstream in(dir / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Json& e : first) {
        const std::string file = e["file"];
        const std::string a = bytes("first/" + file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == bytes("second/" + file)) << file << " differs between two runs";
    }
}

} // namespace
} // namespace sb
