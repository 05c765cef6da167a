// The title as the main scene shows it, on phones of three sizes and on a short, wide desktop window:
// where its pieces land on the screen, against each other, against the buttons they sit on, and against
// the cannon behind the menu, projected through the scene's camera.
#include "engine/assets/ContentDatabase.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeTexture.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/game/GameTypes.h"
#include "src/meta/DesktopSocialService.h"
#include "src/services/SceneService.h"
#include "src/ui/UIMainMenu.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

namespace sb::testing {
namespace {

// Screen pixels, bottom-left origin as the canvas lays out.
struct Area {
    // A default Area is an empty rectangle at the origin, which AreaOf and FaceOf return for a
    // piece that was not found.
    float left = 0, bottom = 0, right = 0, top = 0;
    // Strict comparisons let neighbours share an edge: a piece ending at x = 100 and one starting
    // at x = 100 don't overlap, since 100 < 100 fails. The result is the same whichever area is
    // asked.
    bool Overlaps(const Area& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    // Inclusive, unlike Overlaps, so a piece flush with the edge of the screen still counts as
    // inside it.
    bool Inside(const Area& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
    // Margins go in the order left, bottom, right, top, and positive ones shrink the area.
    Area Inset(float l, float b, float r, float t) const {
        return {left + l, bottom + b, right - r, top - t};
    }
};
std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "[" << a.left << ", " << a.bottom << " .. " << a.right << ", " << a.top << "]";
}

struct ScreenSize {
    int width, height;
};

class TitleLayoutTest : public SceneFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // Everything up to the screen size is set before LoadScene, so the components it creates find
    // the services, the data folder and the tested size already in place.
    TitleLayoutTest() : content(SB_CONTENT_DIR), social(data / DesktopSocialService::FileName) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
        SceneService<SocialService>::Provide(*scene, &social);
        Application::SetDataFolder(data.Path());
        Screen::SetSize(GetParam().width, GetParam().height);
        Input::Get().Reset(); // no finger left down by another test taps the title
        std::string error;
        loaded = content.LoadScene("scenes/main", *scene, error);
        EXPECT_TRUE(loaded) << error;
        StepSeconds(1.0); // the title has faded in over the warmed-up level
    }
    // The scene belongs to the base fixture and would outlive this class's members, yet it holds
    // the addresses of content and social, so it has to go first. The screen size is global and is
    // put back for the tests that follow.
    ~TitleLayoutTest() override {
        scene.reset();
        Screen::SetSize(540, 960);
    }

    // Paths are relative to the main menu, and an empty one gives the menu itself. A missing
    // object records a failure and returns null, so callers that carry on must check.
    SceneObject* Find(const std::string& path) {
        SceneObject* o = nullptr;
        for (const auto& root : scene->Roots())
            if (!o && root->Name() == "UI")
                o = root->Find("Menus/MainMenu/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Corners 0 and 2 are taken as bottom-left and top-right, which describes the whole piece only
    // while it is not rotated.
    static Area AreaOf(SceneObject& o) {
        const auto c = o.GetComponent<RectTransform>()->WorldCorners();
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    Area AreaOf(const std::string& path) {
        SceneObject* o = Find(path);
        return o ? AreaOf(*o) : Area{};
    }
    // The part of a button or panel that is drawn as its face: its rectangle less the shadow margin
    // and the rim of its generated texture (units of the canvas, scaled to pixels).
    Area FaceOf(const std::string& path) {
        SceneObject* o = Find(path);
        if (!o)
            return {};
        const Area a = AreaOf(*o);
        auto* image = o->GetComponent<Image>();
        auto* shape = image ? dynamic_cast<ShapeTexture*>(image->texture.Get()) : nullptr;
        EXPECT_NE(shape, nullptr) << path << " is drawn from a generated shape";
        if (!shape)
            return a;
        // Pixels per canvas unit, read from the piece itself. A button 200 units wide that covers
        // 150 pixels gives 0.75, so a blur of 8 and an outline of 4 take 9 pixels off each side,
        // and a shadow drop of 4 takes 3 more off the bottom.
        const float scale = (a.right - a.left) / o->GetComponent<RectTransform>()->Size().x;
        const float side = (shape->blur + shape->outline) * scale;
        return a.Inset(side, side + shape->shadowDrop * scale, side, side);
    }
    // Where the cannon (with its ball crate and chest beside it) is drawn: its meshes' bounds projected
    // through the main camera.
    Area Cannon() {
        Camera* camera = Camera::Main(*scene);
        SceneObject* core = nullptr;
        for (const auto& root : scene->Roots())
            if (root->Name() == "Core")
                core = root.get();
        // Starts inside out, so the first projected corner replaces all four sides.
        Area a{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        if (!camera || !core) {
            ADD_FAILURE() << "no camera or no cannon";
            return {};
        }
        int meshes = 0;
        for (const char* part : {"CannonCont", "BallCrate", "ExtraChest"}) {
            SceneObject* o = core->Find(part);
            if (!o)
                continue;
            for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
                const Bounds b = r->WorldBounds();
                const Vec3 lo = b.Min(), hi = b.Max();
                // The three bits of i choose low or high on x, y and z: i = 5 takes hi.x, lo.y,
                // hi.z. All eight corners are needed, because after projection any of them may be
                // the outermost on screen.
                for (int i = 0; i < 8; ++i) {
                    const Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
                    const Vec3 s = camera->WorldToScreenPoint(p);
                    a = {std::min(a.left, s.x), std::min(a.bottom, s.y), std::max(a.right, s.x),
                         std::max(a.top, s.y)};
                }
                ++meshes;
            }
        }
        // Parts that aren't found are skipped above, so this count is what stops an absent cannon
        // from passing as one that nothing covers.
        EXPECT_GT(meshes, 3) << "the cannon is in place behind the title";
        return a;
    }
    // Shares its name with the engine's Screen. Before a :: the compiler ignores functions, so
    // Screen::SetSize in this class still reaches the engine's.
    Area Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }

    // Declared before social, whose constructor builds its file path from this folder; members are
    // initialised in declaration order.
    TempFolder data;
    ContentDatabase content;
    DesktopSocialService social;
    // A constructor can't use ASSERT_TRUE, so the outcome is kept here and each test checks it
    // before looking for any piece.
    bool loaded = false;
};

TEST_P(TitleLayoutTest, TheSkinsGaugeSitsOnItsButtonsFace) {
    ASSERT_TRUE(loaded);
    const Area face = FaceOf("Skins");
    // Measured against the face and not the full rectangle, which also takes in the shadow margin
    // where nothing of the button is drawn.
    EXPECT_TRUE(AreaOf("Skins/Gauge").Inside(face)) << AreaOf("Skins/Gauge") << " on " << face;
    EXPECT_FALSE(AreaOf("Skins/Caption").Overlaps(AreaOf("Skins/Gauge"))) << "the caption stays above it";
}

TEST_P(TitleLayoutTest, TheButtonsRowAndTheVersionStayClearOfEachOtherAndOfTheStats) {
    ASSERT_TRUE(loaded);
    const Area version = AreaOf("Version");
    EXPECT_TRUE(version.Inside(Screen())) << version;
    std::vector<std::string> shown;
    // A button may be hidden, and is then left out of the comparisons, but it must exist: Find
    // fails the test otherwise.
    for (const char* b : {"Leaderboard", "MapButton", "Achievements", "Skins"})
        if (SceneObject* o = Find(b); o && o->ActiveInHierarchy())
            shown.emplace_back(b);
    EXPECT_GE(shown.size(), 3u) << "ranking, achievements and skins at least";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]);
        const Area b = AreaOf(shown[i]);
        EXPECT_TRUE(b.Inside(Screen())) << b;
        EXPECT_FALSE(b.Overlaps(version)) << b << " and the version " << version;
        EXPECT_FALSE(b.Overlaps(AreaOf("Stats")));
        // Starting at i + 1 compares each pair once, which is enough because Overlaps is
        // symmetric.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(b.Overlaps(AreaOf(shown[j]))) << shown[j];
    }
    EXPECT_FALSE(version.Overlaps(AreaOf("Stats"))) << version << " and the stats " << AreaOf("Stats");
    EXPECT_FALSE(version.Overlaps(AreaOf("Banner")));
}

TEST_P(TitleLayoutTest, TheNameAndTheStatsLeaveTheCannonInSight) {
    ASSERT_TRUE(loaded);
    const Area cannon = Cannon();
    // Without this, a cannon projected off the screen would overlap nothing and the checks below
    // would pass for no reason.
    ASSERT_TRUE(cannon.Overlaps(Screen())) << "the cannon is on screen: " << cannon;
    for (const char* part : {"Stats", "Banner", "Version"}) {
        SCOPED_TRACE(part);
        EXPECT_FALSE(AreaOf(part).Overlaps(cannon)) << AreaOf(part) << " over the cannon at " << cannon;
    }
    EXPECT_FALSE(AreaOf("Stats").Overlaps(AreaOf("Banner")));
    EXPECT_TRUE(AreaOf("Stats").Inside(Screen()));
    EXPECT_TRUE(AreaOf("Banner").Inside(Screen()));
}

// Frame by frame while the settings unfold and fold again, the panel and the title are never drawn
// over each other: the name and the stats step aside while the panel is out, and come back.
TEST_P(TitleLayoutTest, TheSettingsPanelNeverCoversTheTitle) {
    ASSERT_TRUE(loaded);
    SceneObject* menuObject = Find("");
    ASSERT_NE(menuObject, nullptr);
    auto* menu = menuObject->GetComponent<UIMainMenu>();
    SceneObject* body = Find("Settings/Body");
    SceneObject* banner = Find("Banner");
    SceneObject* stats = Find("Stats");
    ASSERT_TRUE(body && banner && stats);
    EXPECT_FALSE(AreaOf("Settings/Gear").Overlaps(AreaOf("Banner"))) << "the gear keeps its corner";
    EXPECT_TRUE(banner->ActiveInHierarchy());
    EXPECT_FALSE(body->ActiveInHierarchy());
    // Hidden objects still have a rectangle, so both sides are checked for being active first;
    // only pieces shown in the same frame can cover each other.
    auto check = [&](int frame) {
        if (!body->ActiveInHierarchy())
            return;
        for (SceneObject* title : {banner, stats}) {
            if (title->ActiveInHierarchy()) {
                EXPECT_FALSE(AreaOf(*body).Overlaps(AreaOf(*title)))
                    << "frame " << frame << ": the panel " << AreaOf(*body) << " over " << title->Name();
            }
        }
    };
    menu->ToggleMenu(true);
    // Each frame is checked, not just the end, since an overlap could last only part of the
    // unfolding. Frames 0 to 29 open the panel and 30 to 59 fold it.
    for (int f = 0; f < 30; ++f) {
        Step();
        check(f);
    }
    EXPECT_TRUE(body->ActiveInHierarchy()) << "open";
    EXPECT_FALSE(banner->ActiveInHierarchy());
    EXPECT_FALSE(stats->ActiveInHierarchy());
    EXPECT_TRUE(AreaOf(*body).Inside(Screen()));
    menu->ToggleMenu(false);
    for (int f = 0; f < 30; ++f) {
        Step();
        check(30 + f);
    }
    EXPECT_FALSE(body->ActiveInHierarchy()) << "folded";
    EXPECT_TRUE(banner->ActiveInHierarchy()) << "the name is back";
    EXPECT_TRUE(stats->ActiveInHierarchy());
}

// The first three sizes share the 9:16 shape and differ only in scale; 900x1000 and 1000x900
// change the proportions, leaving far less height for the same width.
INSTANTIATE_TEST_SUITE_P(Screens, TitleLayoutTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{720, 1280},
                                           ScreenSize{1080, 1920}, ScreenSize{900, 1000},
                                           ScreenSize{1000, 900}),
                         [](const auto& info) {
                             // Names each run after its size, such as 540x960, using only letters
                             // and digits as GoogleTest requires.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
} // namespace sb::testing
