// The skins screens and the title's settings through the real binary on the main scene. Each picture is
// checked inside the rectangles the script dumped (the screen shown, texts drawn inside their labels,
// skin pictures that are not blank squares), never against a golden image; the saved record is checked
// for what the taps changed.
#include "engine/assets/Json.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Area() const { return (right - left) * (bottom - top); }
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    Rgb At(int x, int y) const {
        const unsigned char* p =
            rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
        return {p[0], p[1], p[2]};
    }
    Box Clip(Box b) const {
        return {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, w), std::min(b.bottom, h)};
    }
    // The colour most of the box is painted in: the label's or the panel's background.
    Rgb Background(Box b) const {
        std::map<Rgb, int> counts;
        b = Clip(b);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                Rgb c = At(x, y);
                for (int& v : c)
                    v = v / 8 * 8;
                ++counts[c];
            }
        Rgb best{};
        int most = -1;
        for (const auto& [c, n] : counts)
            if (n > most)
                best = c, most = n;
        return best;
    }
    // Pixels of the box far from a colour: the strokes of a text over its background.
    int Differing(Box b, Rgb c, int tolerance = 60) const {
        int n = 0;
        b = Clip(b);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) > tolerance)
                    ++n;
            }
        return n;
    }
    int TextPixels(Box b) const { return Differing(b, Background(b)); }
    // Distinct colours (coarsely) in the box: a picture, not a flat square.
    std::size_t Colours(Box b) const {
        std::set<Rgb> seen;
        b = Clip(b);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                Rgb c = At(x, y);
                for (int& v : c)
                    v /= 16;
                seen.insert(c);
            }
        return seen.size();
    }
    // Pixels that differ between two pictures inside the box: the screen changed there.
    int Changed(const Picture& other, Box b) const {
        int n = 0;
        b = Clip(b);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                const Rgb p = At(x, y), q = other.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30)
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

// One run of the binary on a script in a fresh data folder; its dumps by path, the last one winning
// unless `at` picks an earlier one.
class Walk {
public:
    Walk(const std::string& name, const std::string& script, const std::string& options) {
        dir = fs::temp_directory_path() / ("sb-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const std::string command = "cd " + dir.string() + " && " + SB_GAME_BINARY + " --data-dir " +
                                    (dir / "data").string() + " --headless --scene scenes/main " + options +
                                    " --script " + SB_SCENARIO_DIR + "/" + script + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return;
        std::array<char, 8192> buffer{};
        std::string line;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
            line += buffer.data();
            if (line.empty() || line.back() != '\n')
                continue; // a long dump comes in several reads
            output += line;
            if (line[0] == '{')
                if (Json j = Json::parse(line, nullptr, false); !j.is_discarded())
                    dumps.push_back(std::move(j));
            line.clear();
        }
        const int status = pclose(pipe);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Walk() { fs::remove_all(dir); }

    const Json& Dump(const std::string& path, double at = -1) const {
        static const Json none;
        const Json* found = &none;
        for (const Json& d : dumps)
            if (d["path"] == "UI/Menus/" + path && (at < 0 || std::abs(d["at"].get<double>() - at) < 1e-6))
                found = &d;
        return *found;
    }
    Box Rect(const std::string& path, double at = -1) const {
        const Json& r = Dump(path, at)["screenRect"];
        if (!r.is_array())
            return {};
        return {static_cast<int>(r[0].get<double>()), static_cast<int>(r[1].get<double>()),
                static_cast<int>(r[2].get<double>()), static_cast<int>(r[3].get<double>())};
    }
    std::string Text(const std::string& path) const {
        const Json& t = Dump(path)["fields"]["text"];
        return t.is_string() ? t.get<std::string>() : std::string();
    }
    Picture Shot(const std::string& file) const { return Load(dir / file); }
    Json Record() const {
        std::ifstream in(dir / "data" / "saved_data.json");
        return Json::parse(in, nullptr, false);
    }

    fs::path dir;
    std::string output;
    std::vector<Json> dumps;
    int exitCode = -1;
};

constexpr const char* Grid = "Skins/Canons/Scroll/Grid/";

TEST(SkinsScenario, SkinsPopupSelectionAndSettingsWalkedAndPhotographed) {
    Walk walk("skins", "skins_walk.jsonl", "--privacy-applicable true");
    ASSERT_EQ(walk.exitCode, 0) << walk.output;
    const Picture title = walk.Shot("skins_title.png");
    ASSERT_EQ(title.w, 540) << walk.output;
    ASSERT_EQ(title.h, 960);

    // The skins screen over the title: the cannon grid, its count, every slot a picture.
    EXPECT_EQ(walk.Dump("Skins", 1.3)["active"], true);
    EXPECT_EQ(walk.Dump("Skins/Tabs/Ambiances")["active"], false) << "the saga map shows the worlds";
    EXPECT_EQ(walk.Text("Skins/Canons/Count"), "1/10") << "only the classic cannon is free";
    const Picture cannons = walk.Shot("skins_cannons.png");
    const Box count = walk.Rect("Skins/Canons/Count");
    EXPECT_GT(cannons.TextPixels(count), 150) << "the count drawn inside its label";
    EXPECT_GT(cannons.Changed(title, walk.Rect("Skins/Canons")), walk.Rect("Skins/Canons").Area() / 2)
        << "the grid covers the title";
    EXPECT_GT(cannons.Colours(walk.Rect(std::string(Grid) + "canon_copper/Thumb")), 12u)
        << "a locked cannon's slot shows its picture, not a blank square";

    // The locked skin's popup: picture, what unlocks it, how far, and its price.
    EXPECT_EQ(walk.Dump("LockedSkin", 1.8)["active"], true);
    EXPECT_EQ(walk.Text("LockedSkin/Box/Achievement/Caption"), "Reach level 25 to unlock");
    EXPECT_EQ(walk.Text("LockedSkin/Box/Achievement/Ratio"), "1/25");
    EXPECT_EQ(walk.Text("LockedSkin/Box/Purchase/Buy/Price"), "4000 \u25cf");
    const Picture locked = walk.Shot("skins_locked.png");
    for (const char* label : {"LockedSkin/Box/Achievement/Caption", "LockedSkin/Box/Achievement/Ratio",
                              "LockedSkin/Box/Purchase/Buy/Price"}) {
        SCOPED_TRACE(label);
        EXPECT_GT(locked.TextPixels(walk.Rect(label)), 200);
    }
    EXPECT_GT(locked.Colours(walk.Rect("LockedSkin/Box/Thumb")), 12u) << "the cannon's picture";
    EXPECT_EQ(walk.Dump("LockedSkin", 2.3)["active"], false) << "its close button";

    // The classic cannon selected: its slot framed as current, and the choice saved.
    EXPECT_EQ(walk.Dump(std::string(Grid) + "canon_classic/Frame")["active"], true);
    const Picture selected = walk.Shot("skins_selected.png");
    const Box frame = walk.Rect(std::string(Grid) + "canon_classic/Frame");
    EXPECT_GT(selected.Changed(cannons, frame), 400) << "the current frame drawn around the slot";
    EXPECT_EQ(walk.Dump("Skins", 3.3)["active"], false) << "Escape closed the skins";

    // The settings: folded open, the sound switched off, the privacy screen shown and Escaped.
    EXPECT_EQ(walk.Dump("MainMenu/Settings/Body", 4.1)["active"], true);
    EXPECT_EQ(walk.Dump("MainMenu/Settings/Body/Sound")["fields"]["isOn"], false);
    const Picture settings = walk.Shot("skins_settings.png");
    EXPECT_GT(settings.TextPixels(walk.Rect("MainMenu/Settings/Body/Haptics/Label")), 300);
    EXPECT_GT(settings.Changed(title, walk.Rect("MainMenu/Settings/Body", 4.1)),
              walk.Rect("MainMenu/Settings/Body", 4.1).Area() / 2)
        << "the panel unfolded over the title";
    const Picture privacy = walk.Shot("skins_privacy.png");
    EXPECT_GT(privacy.TextPixels(walk.Rect("Privacy/Box/Body")), 1500) << "the privacy text";
    EXPECT_EQ(walk.Dump("Privacy")["active"], false) << "Escape closed it";
    EXPECT_EQ(walk.Dump("MainMenu/Settings/Body", 5.6)["active"], false) << "the gear folded the panel";
    const Box name = walk.Rect("MainMenu/Banner/Title");
    EXPECT_GT(walk.Shot("skins_folded.png").TextPixels(name), name.Area() / 5) << "the game's name uncovered";
    EXPECT_EQ(walk.Dump("MainMenu")["active"], true) << "Escape on the title does nothing";

    const Json record = walk.Record();
    EXPECT_EQ(record["canonSkin"], "canon_classic");
    EXPECT_EQ(record["audioEnabled"], false);
    EXPECT_EQ(record["vibrationEnabled"], true);
}

TEST(SkinsScenario, WithoutTheSagaMapTheWorldsTabShowsEachWorldsSwatch) {
    Walk walk("worlds", "skins_worlds.jsonl", "--cohort lean");
    ASSERT_EQ(walk.exitCode, 0) << walk.output;
    EXPECT_EQ(walk.Text("Skins/Ambiances/Count"), "1/5") << "the random slot among four worlds";
    const Picture worlds = walk.Shot("skins_worlds.png");
    ASSERT_EQ(worlds.w, 540) << walk.output;
    const std::string grid = "Skins/Ambiances/Scroll/Grid/";
    EXPECT_GT(worlds.Colours(walk.Rect(grid + "ambiance_nature/Thumb")), 20u);
    EXPECT_GT(worlds.Colours(walk.Rect(grid + "ambiance_cosmos/Thumb")), 12u) << "locked, still a picture";
    EXPECT_GT(worlds.TextPixels(walk.Rect(grid + "Random/Random/Mark")), 300) << "the random slot's mark";
    EXPECT_GT(worlds.TextPixels(walk.Rect("Skins/Ambiances/Count")), 150);
    EXPECT_EQ(walk.Dump("MainMenu")["active"], true) << "Escape went back to the title";

    // Every achievement done at once: the toast shows the last skin unlocked, a cannon, then goes.
    EXPECT_EQ(walk.Dump("SkinNotif/Box", 2.3)["active"], true);
    EXPECT_EQ(walk.Dump("SkinNotif/Box/CanonTitle")["active"], true);
    EXPECT_EQ(walk.Dump("MainMenu/Skins/Mark")["active"], true) << "the skins button marks the new cannons";
    const Picture toast = walk.Shot("skins_toast.png");
    EXPECT_GT(toast.TextPixels(walk.Rect("SkinNotif/Box/CanonTitle")), 800) << "its title";
    EXPECT_GT(toast.Colours(walk.Rect("SkinNotif/Box/Thumb")), 12u) << "the cannon's picture";
    EXPECT_EQ(walk.Dump("SkinNotif/Box", 5.5)["active"], false) << "the toast leaves by itself";
}

} // namespace
} // namespace sb
