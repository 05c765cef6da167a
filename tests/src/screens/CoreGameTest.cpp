// The in-game screen over a real run: slots, ball display, congratulations, skip, level-cleared panel.
#include "src/meta/ABFeatures.h"
#include "src/ui/UICoreGame.h"
#include "src/ui/UILevelCleared.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

class CoreGameTest : public ScreensTest {
protected:
    CoreGameTest() {
        screen = AddMenu<UICoreGame>("CoreGame");
        SceneObject* o = &screen->Owner();
        screen->ballCount = Ref<UI::UIIncrementableCounter>(Counter("Balls", o));
        screen->score = Ref<UI::UIIncrementableCounter>(Counter("Score", o));
        screen->playerLevel = Ref<UI::UIIncrementableCounter>(Counter("Level", o));
        unlimited = Obj("Unlimited", o);
        screen->unlimitedBalls = Ref<SceneObject>(unlimited);
        skip = Obj("Skip", o);
        screen->skipButton = Ref<SceneObject>(skip);
        spawn = Obj("Spawn", o);
        screen->spawnContainer = Ref<SceneObject>(spawn);
        slots = Obj("Slots", o);
        screen->sectionCont = Ref<SceneObject>(slots);
        screen->sectionSlotPrefab = Template("templates/test/slot", [](SceneObject& t) {
            auto* slot = t.AddComponent<UISectionSlot>();
            slot->image = Ref<Image>(t.AddComponent<Image>());
        });
        // Boss and ordinary slots share one template, so the tests tell slots apart by color and
        // not by kind.
        screen->bossSectionSlotPrefab = screen->sectionSlotPrefab;
        screen->nicePrefab = Template("templates/test/nice", [](SceneObject& t) {
            // The text sits on a child object, which is why the test searches the children of the
            // spawned object for it.
            auto label = std::make_unique<SceneObject>("Label");
            label->AddComponent<UI::TextWrapper>();
            t.AttachChild(std::move(label));
        });
        screen->levelClearedPrefab =
            Template("templates/test/cleared", [](SceneObject& t) { t.AddComponent<UILevelCleared>(); });
        // Five messages, so the valid indexes are 0 to 4; the test of the congratulations relies
        // on that upper end.
        screen->niceMessages = {"nice_0", "nice_1", "nice_2", "nice_3", "nice_4"};
        rootController->coreGame = Ref<UIMenu>(screen);
    }
    // Names the object after the last part of its path: templates/test/slot becomes slot, and a
    // path without a slash is kept whole. The template is also kept in the templates map under its
    // full path, where a second one with the same path replaces the first.
    AssetRef<SceneObject> Template(const std::string& path, const std::function<void(SceneObject&)>& make) {
        auto t = std::make_shared<SceneObject>(path.substr(path.rfind('/') + 1));
        make(*t);
        templates[path] = t;
        return AssetRef<SceneObject>(t, path);
    }
    // Lists the active direct children in their order, leaving out those switched off. The
    // pointers are only borrowed: the container still owns the objects, so a list should not be
    // kept while time is stepped.
    std::vector<SceneObject*> Spawned() const {
        std::vector<SceneObject*> out;
        for (const auto& c : spawn->Children())
            if (c->ActiveSelf())
                out.push_back(c.get());
        return out;
    }
    UICoreGame* screen = nullptr;
    SceneObject *unlimited = nullptr, *skip = nullptr, *spawn = nullptr, *slots = nullptr;
};

TEST_F(CoreGameTest, SlotsFollowTheSectionsOfTheLevel) {
    UseLevel(0, 3, SectionSpec{});
    ActivateAll();
    app->Go();
    Step();
    ASSERT_EQ(screen->SectionSlots().size(), 3u);
    // The small extra time takes the run just past the delay, so the section is in play before it
    // is cleared.
    StepSeconds(def->delayPreSection + 0.05);
    ClearSection();
    // Waits past the closing delay so that the run has moved on: slot 0 is then done, slot 1 in
    // progress and slot 2 still to come.
    StepSeconds(def->delayPostSection + 0.2);
    const auto& s = screen->SectionSlots();
    EXPECT_EQ(s[0]->image->color, s[0]->doneColor);
    EXPECT_EQ(s[1]->image->color, s[1]->doingColor);
    EXPECT_EQ(s[2]->image->color, s[2]->notDoneColor);
}

TEST_F(CoreGameTest, TheCongratulationIsIndexedByTheBallsLeft) {
    struct Case {
        int ballsLeft;
        const char* shown; // null: nothing spawned
    };
    // The number of balls left is the index, held to the last message: 7 shows nice_4, 2 shows
    // nice_2, and 0 spawns nothing.
    for (const Case c : {Case{7, "nice_4"}, Case{2, "nice_2"}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.ballsLeft);
        UseLevel(0, 2, SectionSpec{.ballCount = 9});
        // The scene is activated once, on the first case; later cases quit the running game so
        // that Go starts again with the level just set.
        if (!root->ActiveSelf())
            ActivateAll();
        else
            app->Quit();
        app->Go();
        StepSeconds(def->delayPreSection + 0.05);
        // Objects from earlier cases may still be there, so the result is judged by the difference
        // and not by the total.
        const std::size_t before = Spawned().size();
        core->SetRemainingBallCount(c.ballsLeft);
        // Called directly, without clearing the section, so the number of balls is exactly the one
        // set on the line before.
        screen->OnSectionEnded();
        const auto after = Spawned();
        if (!c.shown) {
            EXPECT_EQ(after.size(), before);
            // Nothing was spawned, so there is no text to read and the next case follows.
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.back()->GetComponentInChildren<UI::TextWrapper>(true)->Text(), c.shown);
    }
}

TEST_F(CoreGameTest, BallDisplayAndSkipFollowTheSectionAndTheVideo) {
    SetFlag(ABFeatures::FEAT_SKIP_SECTION, true);
    struct Case {
        int sectionBalls;
        bool counter, unlimitedMark;
    };
    // A positive count shows the counter, zero shows neither display, and -1 stands for unlimited
    // balls and shows only the mark.
    for (const Case c : {Case{3, true, false}, Case{0, false, false}, Case{-1, false, true}}) {
        SCOPED_TRACE(c.sectionBalls);
        UseLevel(0, 1, SectionSpec{.ballCount = c.sectionBalls});
        if (!root->ActiveSelf())
            ActivateAll();
        else
            app->Quit();
        app->Go();
        // A single step leaves the run inside the opening delay, where the skip button must still
        // be hidden.
        Step();
        EXPECT_FALSE(skip->ActiveSelf()) << "not during the transition in";
        StepSeconds(def->delayPreSection + 0.05);
        EXPECT_EQ(screen->ballCount->Owner().ActiveSelf(), c.counter);
        EXPECT_EQ(unlimited->ActiveSelf(), c.unlimitedMark);
        EXPECT_TRUE(skip->ActiveSelf());
        // The button follows the video while the section runs: one step after the video goes away
        // it is hidden.
        gated.videoAvailable = false;
        Step();
        EXPECT_FALSE(skip->ActiveSelf()) << "no video, no skip";
        // The flag belongs to the fixture and outlives this case, so it is set back for the next
        // one.
        gated.videoAvailable = true;
    }
}

TEST_F(CoreGameTest, SkipEndsOneSectionPerTapAndAClearedLevelSpawnsItsPanel) {
    SetFlag(ABFeatures::FEAT_SKIP_SECTION, true);
    SetFlag(ABFeatures::FEAT_CURRENCIES, false);
    UseLevel(0, 2, SectionSpec{});
    ActivateAll();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    screen->Skip();
    // A second tap on the same section, with no time between, must have no effect. The index stays
    // 0 until the closing delay has passed and then moves to 1, not 2.
    screen->Skip();
    EXPECT_EQ(core->CurrentSectionIdx(), 0);
    StepSeconds(def->delayPostSection + 0.2);
    EXPECT_EQ(core->CurrentSectionIdx(), 1) << "one section skipped, not two";
    StepSeconds(def->delayPreSection + 0.05);
    screen->Skip();
    StepSeconds(def->delayPostSection + 0.2);
    bool panel = false;
    // The container may hold other spawned objects as well, so all active ones are searched for
    // the panel.
    for (SceneObject* o : Spawned())
        panel = panel || o->GetComponent<UILevelCleared>();
    EXPECT_TRUE(panel) << "the last section won the level";
}

} // namespace
} // namespace sb::testing
