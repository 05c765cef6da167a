// The shipped in-game screen laid out on two phone sizes: rows that must fit (sixty sections, a big
// boss's health) stay in their place, and no element runs under its neighbour.
#include "engine/assets/ContentDatabase.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/game/GameTypes.h"
#include "src/services/SceneService.h"
#include "src/toolkit/utils/UIFitRow.h"
#include "src/ui/UICoreGame.h"
#include "tests/src/screens/ScreensFixture.h"

#include <string>

namespace sb::testing {
namespace {

// A rectangle in world units. The slack of 0.01 in both checks keeps rounding in the layout from
// deciding a test.
struct Span {
    float left, bottom, right, top;
    bool Inside(const Span& o) const {
        return left >= o.left - 0.01f && right <= o.right + 0.01f && bottom >= o.bottom - 0.01f &&
               top <= o.top + 0.01f;
    }
    // Rectangles that only touch do not overlap: one from 0 to 10 and one from 10 to 20 fail the
    // test of 10 against 9.99. Both axes have to overlap, and the order of the two makes no
    // difference.
    bool Overlaps(const Span& o) const {
        return left < o.right - 0.01f && o.left < right - 0.01f && bottom < o.top - 0.01f &&
               o.bottom < top - 0.01f;
    }
};
// Lets the failure messages print the rectangles with their numbers.
std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "[" << s.left << ", " << s.bottom << ", " << s.right << ", " << s.top << "]";
}

// Puts the shipped menus over the fixture's own game, so the layout checked is the one in the
// content files. Play has to run before the other helpers, as they look everything up beneath the
// instance it creates.
class HudLayoutTest : public ScreensTest {
protected:
    HudLayoutTest() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
    }
    // The screen size is global and outlives the fixture, so it is put back for whichever test
    // runs next.
    ~HudLayoutTest() override { Screen::SetSize(540, 960); }
    // The shipped screens over a level of `sections` sections, the last a boss's, under way.
    void Play(int sections, SectionSpec spec = {}) {
        std::string error;
        auto t = content.LoadTemplate("templates/ui/menus", error);
        ASSERT_TRUE(t) << error;
        InstantiateParams params;
        // Created inactive, so that the controller has its application and the level is in place
        // before any component wakes.
        params.active = false;
        ui = scene->Instantiate(*t, params);
        ui->Find("Menus")->GetComponent<UIRootController>()->appController = Ref<AppController>(app);
        UseLevel(0, sections, spec);
        ui->SetActive(true);
        Activate();
        Step();
        app->Go();
        StepSeconds(def->delayPreSection + 0.1);
        ASSERT_TRUE(ui->Find("Menus/CoreGame")->ActiveInHierarchy()) << "the in-game screen is up";
    }
    // Corner 0 is the bottom left and corner 2 the top right, in the order Span lists them. A
    // missing element records a failure and gives an empty rectangle instead of a crash.
    Span Of(const std::string& path) {
        SceneObject* o = ui->Find("Menus/CoreGame/" + path);
        EXPECT_NE(o, nullptr) << path;
        if (!o)
            return {};
        const auto c = o->GetComponent<RectTransform>()->WorldCorners();
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    std::string Text(const std::string& path) {
        SceneObject* o = ui->Find("Menus/CoreGame/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<TextLabel>()->Text() : "";
    }
    void Show(const std::string& path) { ui->Find("Menus/CoreGame/" + path)->SetActive(true); }
    // Rectangles are checked whether or not their element is shown at this moment: each can be.

    ContentDatabase content;
    SceneObject* ui = nullptr;
};

// Sixty sections and 48 health units are crowded rows, so a row that does not shrink its entries
// would leave its place here.
TEST_F(HudLayoutTest, RowsFitAndNothingRunsUnderItsNeighbourOnEitherPhone) {
    SetFlag(ABFeatures::FEAT_SKIP_SECTION, true);
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        // The size has to be set before Play, so that the menus are created and laid out for it.
        Screen::SetSize(size.w, size.h);
        Play(60);
        auto* screen = ui->Find("Menus/CoreGame")->GetComponent<UICoreGame>();
        ASSERT_EQ(screen->SectionSlots().size(), 60u);
        // A big boss's health, laid out as the canvas does before drawing.
        Show("Boss");
        // The row must hold a unit for each point of the full health, so 48 children are expected
        // below although only 30 points are left.
        screen->bossHP->SetHp(30, 48);
        for (const char* row : {"Boss/Units", "Top/Row/Slots"})
            ui->Find(std::string("Menus/CoreGame/") + row)->GetComponent<UIFitRow>()->Arrange();

        const Span slots = Of("Top/Row/Slots"), next = Of("Top/Row/Next");
        for (const auto& slot : screen->SectionSlots()) {
            const auto c = slot->Owner().GetComponent<RectTransform>()->WorldCorners();
            const Span s{c[0].x, c[0].y, c[2].x, c[2].y};
            EXPECT_TRUE(s.Inside(slots)) << s << " outside " << slots;
            EXPECT_FALSE(s.Overlaps(next)) << s << " under the next level's badge";
            // The limit grows with the screen: 4 units at a width of 540, 8 at 1080.
            EXPECT_GT(s.right - s.left, 4.0f * static_cast<float>(size.w) / 540) << "still a visible mark";
        }
        const Span units = Of("Boss/Units");
        SceneObject* unitRow = ui->Find("Menus/CoreGame/Boss/Units");
        ASSERT_EQ(unitRow->ChildCount(), 48u);
        for (std::size_t i = 0; i < unitRow->ChildCount(); ++i) {
            const auto c = unitRow->Child(i)->GetComponent<RectTransform>()->WorldCorners();
            const Span u{c[0].x, c[0].y, c[2].x, c[2].y};
            EXPECT_TRUE(u.Inside(units)) << "health unit " << i << " " << u << " outside " << units;
        }
        struct Pair {
            const char *a, *b;
        };
        // Overlap works both ways, so each pair of neighbours is listed once.
        for (const Pair p :
             {Pair{"Boss", "Skip"}, Pair{"Boss", "Timer"}, Pair{"Boss", "Top"}, Pair{"Timer", "OutOfBalls"},
              Pair{"OutOfBalls", "EndTimer"}, Pair{"Skip", "Top"}})
            EXPECT_FALSE(Of(p.a).Overlaps(Of(p.b)))
                << p.a << " " << Of(p.a) << " runs under " << p.b << " " << Of(p.b);
        for (const char* button : {"FireA", "FireNoExtra"}) {
            const std::string b = button;
            EXPECT_TRUE(Of(b + "/Gauge").Inside(Of(b))) << "the gauge sits inside its button";
            EXPECT_TRUE(Of(b + "/Track").Inside(Of(b)));
        }
        // Play creates a new copy for the next size, and the old one must not stay active beside
        // it.
        scene->DestroyImmediate(ui);
        ui = nullptr;
    }
}

// An empty supply must still be written as a number, since the label next to it goes on showing
// the ten balls of the section.
TEST_F(HudLayoutTest, AtGameOverTheBallCountReadsZeroOverItsSupply) {
    Play(1, SectionSpec{.ballCount = 10, .targets = 2});
    core->SetRemainingBallCount(0);
    core->GameOver();
    // Leaves the bar time to follow the count before its text is read.
    StepSeconds(0.5);
    EXPECT_EQ(Text("Balls/Box/Count"), "0") << "not an empty place before the supply";
    EXPECT_EQ(Text("Balls/Box/Max"), "/10");
}

// The level has two sections, and both must be cleared before the panel comes. The waits in
// between cover the delays after one section and before the next.
TEST_F(HudLayoutTest, BehindTheLevelClearedPanelTheBarReadsTheLevelPlayedAndTheSavedScore) {
    Play(2, SectionSpec{.ballCount = 10});
    ClearSection();
    StepSeconds(def->delayPostSection + def->delayPreSection + 0.2);
    ClearSection();
    Step();
    core->IncScore(9, nullptr, false); // what still falls behind the panel
    StepSeconds(def->delayPostLevel + 1);
    ASSERT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION);
    // Compared with the stored score and not the core's live one, since points were added after
    // the last section was cleared.
    const std::string saved = std::to_string(app->GetBestScore());
    EXPECT_EQ(Text("Spawn/LevelCleared/Panel/Score"), saved);
    EXPECT_EQ(Text("Top/Score"), saved) << "the bar and the panel show the saved score";
    EXPECT_EQ(ui->Find("Menus/CoreGame/Spawn/LevelCleared/Panel/Level")
                  ->GetComponent<UI::UIIncrementableCounter>()
                  ->currentValue,
              1)
        << "the panel counts to the level cleared";
    EXPECT_EQ(Text("Top/Level"), "1") << "the level played, not the next one yet";
    EXPECT_EQ(Text("Top/Row/Next/Value"), "2");
    EXPECT_EQ(Text("Balls/Box/Max"), "/10") << "not /0 once the section is gone";
    // Looks at active children only, because a pop that has been put away may remain in the
    // container.
    std::size_t pops = 0;
    for (const auto& c : ui->Find("Menus/CoreGame/Spawn")->Children())
        pops += c->ActiveSelf() && c->Name() == "ScorePop" ? 1 : 0;
    EXPECT_EQ(pops, 0u) << "no popping score over the panel";
}

} // namespace
} // namespace sb::testing
