// The skins screens and the title's settings through the real binary on the main scene. Each picture is
// checked inside the rectangles the script dumped (the screen shown, texts drawn inside their labels,
// skin pictures that are not blank squares), never against a golden image; the saved record is checked
// for what the taps changed.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <string>

namespace sb {
namespace {

using namespace scenario;

// One run of the binary on a script in a fresh data folder; its menus' dumps by path, the last one
// winning unless `at` picks an earlier one.
class Walk {
public:
    Walk(const std::string& name, const std::string& script, const std::string& options)
        : dir(name), run(dir.RunScript(script, "--scene scenes/main " + options)) {}

    const Json& Dump(const std::string& path, double at = -1) const {
        return at < 0 ? run.Dump("UI/Menus/" + path, GameRun::Last)
                      : run.DumpAt(at, "UI/Menus/" + path, GameRun::Last);
    }
    Box Rect(const std::string& path, double at = -1) const { return RectOf(Dump(path, at)); }
    std::string Text(const std::string& path) const {
        const Json& t = Dump(path)["fields"]["text"];
        return t.is_string() ? t.get<std::string>() : std::string();
    }
    Picture Shot(const std::string& file) const { return dir.Load(file); }
    Json Record() const { return dir.ReadJson("data/saved_data.json"); }

    const ScenarioFolder dir;
    const GameRun run;
};

constexpr const char* Grid = "Skins/Cannons/Scroll/Grid/";
constexpr Rgb Gold{255, 213, 74}, White{255, 255, 255};

// Places on a rounded frame's ring where none of its gold is drawn: along each straight side past the
// corners' arcs, and at the middle of each arc. A frame in one piece has none.
int GapsInRing(const Picture& pic, const Box& f, int radius, int thickness) {
    auto goldNear = [&](int x, int y, int reach) {
        return pic.Near({x - reach, y - reach, x + reach + 1, y + reach + 1}, Gold, 60) > 0;
    };
    const int in = thickness / 2;
    int gaps = 0;
    for (int x = f.left + radius; x < f.right - radius; x += 2)
        gaps += !goldNear(x, f.top + in, 1) + !goldNear(x, f.bottom - 1 - in, 1);
    for (int y = f.top + radius; y < f.bottom - radius; y += 2)
        gaps += !goldNear(f.left + in, y, 1) + !goldNear(f.right - 1 - in, y, 1);
    // The arcs' middles, at 45 degrees between the sides.
    const int d = static_cast<int>(radius - (radius - in) * 0.7071);
    for (const auto& [x, y] :
         {std::pair{f.left + d, f.top + d}, std::pair{f.right - 1 - d, f.top + d},
          std::pair{f.left + d, f.bottom - 1 - d}, std::pair{f.right - 1 - d, f.bottom - 1 - d}})
        gaps += !goldNear(x, y, 2);
    return gaps;
}

TEST(SkinsScenario, SkinsPopupSelectionAndSettingsWalkedAndPhotographed) {
    Walk walk("skins", "skins_walk.jsonl", "--privacy-applicable true");
    ASSERT_EQ(walk.run.exitCode, 0) << walk.run.output;
    const Picture title = walk.Shot("skins_title.png");
    ASSERT_EQ(title.w, 540) << walk.run.output;
    ASSERT_EQ(title.h, 960);

    // The skins screen over the title: the cannon grid, its count, every slot a picture.
    EXPECT_EQ(walk.Dump("Skins", 1.3)["active"], true);
    EXPECT_EQ(walk.Dump("Skins/Tabs/Ambiances")["active"], false) << "the saga map shows the worlds";
    EXPECT_EQ(walk.Text("Skins/Cannons/Count"), "1/10") << "only the classic cannon is free";
    const Picture cannons = walk.Shot("skins_cannons.png");
    const Box count = walk.Rect("Skins/Cannons/Count");
    EXPECT_GT(cannons.TextPixels(count), 150) << "the count drawn inside its label";
    EXPECT_GT(cannons.Changed(title, walk.Rect("Skins/Cannons")), walk.Rect("Skins/Cannons").Area() / 2)
        << "the grid covers the title";
    const Box panel = walk.Rect("Skins/Cannons");
    EXPECT_TRUE(
        walk.Rect("Skins/Cannons/Scroll").Inside({panel.left, panel.top, panel.right, panel.bottom - 20}))
        << "the grid's window ends on the panel's face, above its shadow";
    EXPECT_GT(cannons.Colours(walk.Rect(std::string(Grid) + "canon_copper/Thumb")), 12u)
        << "a locked cannon's slot shows its picture, not a blank square";

    // A locked slot: a padlock over its picture (a gold body under a white shackle with a hole in its
    // arch), and the unlock gauge as a tube on the slot's face beside it, nothing hanging off the slot.
    const std::string obsidian = std::string(Grid) + "canon_obsidian";
    const Box lock = walk.Rect(obsidian + "/Lock");
    ASSERT_GT(lock.Area(), 0);
    EXPECT_TRUE(lock.Inside(walk.Rect(obsidian + "/Thumb"))) << "the padlock is on the picture";
    const int lw = lock.Width(), lh = lock.Height();
    EXPECT_GT(cannons.Share({lock.left, lock.top + lh * 6 / 10, lock.right, lock.bottom}, Gold, 60), 0.5)
        << "the padlock's body";
    EXPECT_GT(
        cannons.Share({lock.left + lw / 5, lock.top, lock.right - lw / 5, lock.top + lh / 4}, White, 60),
        0.15)
        << "its shackle's arch";
    EXPECT_LT(cannons.Share({lock.left + lw * 2 / 5, lock.top + lh * 3 / 10, lock.right - lw * 2 / 5,
                             lock.top + lh * 4 / 10},
                            White, 60),
              0.2)
        << "the shackle is a loop, not a disc";
    const Box slotBox = walk.Rect(obsidian), gauge = walk.Rect(obsidian + "/Gauge");
    const Box face{slotBox.left + 6, slotBox.top + 6, slotBox.right - 6, slotBox.bottom - 12};
    EXPECT_TRUE(gauge.Inside(face)) << "the gauge stays on the slot's face";
    EXPECT_TRUE(gauge.right <= lock.left || gauge.left >= lock.right) << "beside the padlock, not under it";
    EXPECT_GT(cannons.ShareDiffering(gauge, cannons.Background(face), 12), 0.5) << "its tube is drawn";

    // The locked skin's popup: picture, what unlocks it, how far, and its price.
    EXPECT_EQ(walk.Dump("LockedSkin", 1.8)["active"], true);
    EXPECT_EQ(walk.Text("LockedSkin/Box/Achievement/Caption"), "Reach level 25 to unlock");
    EXPECT_EQ(walk.Text("LockedSkin/Box/Achievement/Ratio"), "1/25");
    EXPECT_EQ(walk.Text("LockedSkin/Box/Purchase/Buy/Cost/Price"), "4000");
    const Picture locked = walk.Shot("skins_locked.png");
    // The price's coin: gold, as on the coins counter, right of the number and on the button.
    const Box price = walk.Rect("LockedSkin/Box/Purchase/Buy/Cost/Price");
    const Box coin = walk.Rect("LockedSkin/Box/Purchase/Buy/Cost/Coin");
    EXPECT_GT(locked.Share(coin, Gold, 50), 0.2) << "a gold coin, not a dark dot";
    EXPECT_GE(coin.left, price.right - 1);
    EXPECT_TRUE(coin.Inside(walk.Rect("LockedSkin/Box/Purchase/Buy")));
    for (const char* label : {"LockedSkin/Box/Achievement/Caption", "LockedSkin/Box/Achievement/Ratio",
                              "LockedSkin/Box/Purchase/Buy/Cost/Price"}) {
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
    EXPECT_EQ(GapsInRing(selected, frame, 26, 6), 0) << "the frame goes all the way round";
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
    ASSERT_EQ(walk.run.exitCode, 0) << walk.run.output;
    EXPECT_EQ(walk.Text("Skins/Ambiances/Count"), "1/5") << "the random slot among four worlds";
    const Picture worlds = walk.Shot("skins_worlds.png");
    ASSERT_EQ(worlds.w, 540) << walk.run.output;
    const std::string grid = "Skins/Ambiances/Scroll/Grid/";
    EXPECT_GT(worlds.Colours(walk.Rect(grid + "ambiance_nature/Thumb")), 20u);
    EXPECT_GT(worlds.Colours(walk.Rect(grid + "ambiance_cosmos/Thumb")), 12u) << "locked, still a picture";
    EXPECT_GT(worlds.TextPixels(walk.Rect(grid + "Random/Random/Mark")), 300) << "the random slot's mark";
    EXPECT_GT(worlds.TextPixels(walk.Rect("Skins/Ambiances/Count")), 150);
    EXPECT_EQ(walk.Dump("MainMenu")["active"], true) << "Escape went back to the title";

    // Every achievement done at once: the toast shows the last skin unlocked, a cannon, then goes.
    EXPECT_EQ(walk.Dump("SkinNotif/Box", 2.3)["active"], true);
    EXPECT_EQ(walk.Dump("SkinNotif/Box/CannonTitle")["active"], true);
    EXPECT_EQ(walk.Dump("MainMenu/Skins/Mark")["active"], true) << "the skins button marks the new cannons";
    const Picture toast = walk.Shot("skins_toast.png");
    EXPECT_GT(toast.TextPixels(walk.Rect("SkinNotif/Box/CannonTitle")), 800) << "its title";
    EXPECT_GT(toast.Colours(walk.Rect("SkinNotif/Box/Thumb")), 12u) << "the cannon's picture";
    EXPECT_EQ(walk.Dump("SkinNotif/Box", 5.5)["active"], false) << "the toast leaves by itself";
}

} // namespace
} // namespace sb
