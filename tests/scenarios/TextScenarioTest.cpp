// Every screen's text on three phones, through the real binary in the longest translation (French): a
// walk photographs each screen with all its labels and masks dumped at that moment, and every label
// with something to say and in view shows strokes inside its rectangle, about as many of them for its
// size on every phone. The glyph atlas never runs out of pages on the way.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace sb {
namespace {

using namespace scenario;

// The walk's screenshots and when they were taken (what was dumped then).
struct Shot {
    const char* file;
    double at;
};
constexpr Shot Shots[] = {
    {"title.png", 0.7},      {"settings.png", 1.4}, {"leaderboard.png", 2.5}, {"achievements.png", 3.5},
    {"skins.png", 4.5},      {"locked.png", 5.5},   {"saga.png", 7.5},        {"challenge.png", 8.1},
    {"game_start.png", 9.5}, {"game.png", 10.6},    {"confirm.png", 11.2},    {"game_over.png", 12.3},
    {"video.png", 13.9},     {"cleared.png", 30.8},
};

struct Phone {
    const char* name;
    int w, h;
};

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

bool Under(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

// A label's strokes: their share of its rectangle, keyed by screen, path and how many came before it.
using Key = std::tuple<std::string, std::string, int>;

GameRun WalkPhone(const ScenarioFolder& dir, const Phone& phone) {
    return dir.RunScript("text_walk.jsonl",
                         "--width " + std::to_string(phone.w) + " --height " + std::to_string(phone.h) +
                             " --scene scenes/main",
                         "LANGUAGE=fr LANG=fr_FR.UTF-8");
}

std::map<Key, double> CheckPhone(const ScenarioFolder& dir, const GameRun& run, const Phone& phone) {
    std::map<Key, double> shares;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    if (run.exitCode != 0)
        return shares;
    EXPECT_EQ(run.output.find("No specific locale found"), std::string::npos) << "French is used";
    EXPECT_EQ(run.output.find("The glyph atlas is at its"), std::string::npos) << "no glyph waits for room";
    // Strokes a letter leaves at least, in screen pixels: they grow with the canvas.
    const double scale = std::sqrt(static_cast<double>(phone.w) * phone.h / (540.0 * 960.0));
    const double fewest = 40 * scale * scale;
    int checked = 0;
    for (const Shot& shot : Shots) {
        SCOPED_TRACE(shot.file);
        const Picture pic = dir.Load(shot.file);
        EXPECT_EQ(pic.w, phone.w);
        EXPECT_EQ(pic.h, phone.h);
        if (pic.w != phone.w || pic.h != phone.h)
            continue;
        std::vector<const Json*> labels, masks;
        for (const Json& d : run.dumps) {
            if (std::abs(d["at"].get<double>() - shot.at) > 1e-6)
                continue;
            const std::string type = d["type"].get<std::string>();
            if (type == "Mask" || type == "RectMask")
                masks.push_back(&d);
            else if (d["fields"].contains("text"))
                labels.push_back(&d);
        }
        std::map<std::string, int> seen;
        for (const Json* d : labels) {
            const std::string path = (*d)["path"].get<std::string>();
            const std::string text = (*d)["fields"]["text"].get<std::string>();
            const int nth = seen[path]++;
            const Box b = RectOf(*d);
            // Scrolled out of its list's view, or off the screen: not shown, by design.
            bool inView = b.Area() > 0 && b.Inside(Box{0, 0, pic.w, pic.h});
            for (const Json* m : masks)
                if (Under(path, (*m)["path"].get<std::string>()))
                    inView = inView && b.Inside(RectOf(*m));
            if (Blank(text) || !inView || (*d)["fields"]["color"][3].get<double>() <= 0)
                continue;
            ++checked;
            const int ink = pic.TextPixels(b);
            EXPECT_GE(ink, fewest) << path << " \"" << text << "\" shows its text";
            shares[{shot.file, path, nth}] = static_cast<double>(ink) / b.Area();
        }
    }
    EXPECT_GT(checked, 100) << "the walk saw the screens' labels";
    return shares;
}

TEST(TextScenario, EveryLabelOfEveryScreenShowsItsTextOnSmallLargeAndTallPhones) {
    // 16:9 at the reference size, 16:9 at twice it, and a tall 20:9 phone.
    const Phone phones[] = {{"small", 540, 960}, {"large", 1080, 1920}, {"tall", 1440, 3200}};
    // The three walks run side by side; each is checked once they are all done.
    std::vector<std::unique_ptr<ScenarioFolder>> dirs;
    std::vector<std::future<GameRun>> walks;
    for (const Phone& phone : phones) {
        dirs.push_back(std::make_unique<ScenarioFolder>(std::string("text-") + phone.name));
        walks.push_back(std::async(std::launch::async, WalkPhone, std::cref(*dirs.back()), phone));
    }
    std::map<Key, double> small;
    for (std::size_t i = 0; i < std::size(phones); ++i) {
        const Phone& phone = phones[i];
        SCOPED_TRACE(phone.name);
        const std::map<Key, double> shares = CheckPhone(*dirs[i], walks[i].get(), phone);
        if (small.empty()) {
            small = shares;
            continue;
        }
        // Text that vanished or came out as pieces of other glyphs would leave far more or far fewer
        // strokes for its rectangle than on the small phone.
        for (const auto& [key, share] : shares) {
            const auto it = small.find(key);
            if (it == small.end() || it->second <= 0)
                continue;
            const double ratio = share / it->second;
            EXPECT_TRUE(ratio > 1 / 3.0 && ratio < 3.0)
                << std::get<0>(key) << " " << std::get<1>(key) << ": " << share << " of its rectangle, "
                << it->second << " on the small phone";
        }
    }
}

} // namespace
} // namespace sb
