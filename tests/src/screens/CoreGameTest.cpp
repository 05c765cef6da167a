// The in-game screen over a real run: slots, ball display, congratulations, skip, level-cleared panel.
#include "src/services/ABFeatures.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UICoreGame.h"
#include "src/ui/UILevelCleared.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

// Plays real runs with the in-game screen attached and checks what it shows against the state of
// the run. The fixture gives the screen its counters, containers and small templates made in code,
// and whatever the screen spawns lands in one container that the tests search by template name. A
// test sets up its level, activates the scene, starts the run and then moves time past the section
// delays, because much of what is checked changes only when a delay has run out. Tests that loop
// over cases activate once and quit the previous run before starting the next.
class CoreGameTest : public ScreensTest {
protected:
    CoreGameTest() {
        screen = AddMenu<UICoreGame>("CoreGame");
        SceneObject* o = &screen->Owner();
        screen->ballCount = Ref<UI::UIIncrementableCounter>(Counter("Balls", o));
        screen->maxBallCount = Ref<UI::UIIncrementableCounter>(Counter("Max", o));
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
        // The template's image is assigned to the slot so that the colour of each section can be
        // read through it. Boss sections share this template, so both kinds look alike here.
        screen->sectionSlotPrefab = Template("templates/test/slot", [](SceneObject& t) {
            auto* slot = t.AddComponent<UISectionSlot>();
            slot->image = Ref<Image>(t.AddComponent<Image>());
        });
        screen->bossSectionSlotPrefab = screen->sectionSlotPrefab;
        // The text goes on a child, so the test has to search the spawned object's children for
        // it.
        screen->nicePrefab = Template("templates/test/nice", [](SceneObject& t) {
            auto label = std::make_unique<SceneObject>("Label");
            label->AddComponent<UI::TextWrapper>();
            t.AttachChild(std::move(label));
        });
        screen->levelClearedPrefab =
            Template("templates/test/cleared", [](SceneObject& t) { t.AddComponent<UILevelCleared>(); });
        screen->scorePrefab = Template("templates/test/score",
                                       [](SceneObject& t) { t.AddComponent<UI::UIIncrementableCounter>(); });
        // The level-start banner: a counting level, and the name a challenge is announced by.
        screen->levelStartPrefab = Template("templates/test/start", [](SceneObject& t) {
            // The order of the children matters: the banner test reads Child(0) as the level and
            // Child(1) as the name.
            auto level = std::make_unique<SceneObject>("Level");
            level->AddComponent<UI::TextWrapper>();
            level->AddComponent<UI::UIIncrementableCounter>();
            t.AttachChild(std::move(level));
            auto name = std::make_unique<SceneObject>("Name");
            name->AddComponent<UI::TextWrapper>();
            t.AttachChild(std::move(name));
        });
        // Five messages give the indexes 0 to 4. The congratulation test relies on that number to
        // check what happens beyond the last.
        screen->niceMessages = {"nice_0", "nice_1", "nice_2", "nice_3", "nice_4"};
        rootController->coreGame = Ref<UIMenu>(screen);
    }
    // Builds a template and names it after the last part of its path, so "templates/test/score"
    // becomes "score", the name SpawnedNamed looks for. The object is also stored under its path;
    // using a path again would replace the stored one.
    AssetRef<SceneObject> Template(const std::string& path, const std::function<void(SceneObject&)>& make) {
        auto t = std::make_shared<SceneObject>(path.substr(path.rfind('/') + 1));
        make(*t);
        templates[path] = t;
        return AssetRef<SceneObject>(t, path);
    }
    // Lists the direct children that are active, in child order, so the newest comes last. An
    // object that was switched off no longer counts, which the stacking test uses to end a score's
    // time.
    std::vector<SceneObject*> Spawned() const {
        std::vector<SceneObject*> out;
        for (const auto& c : spawn->Children())
            if (c->ActiveSelf())
                out.push_back(c.get());
        return out;
    }
    std::vector<SceneObject*> SpawnedNamed(const std::string& name) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : Spawned())
            if (o->Name() == name)
                out.push_back(o);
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
    // The small margins, 0.05 here and 0.2 after the section, carry the run clearly past each
    // delay instead of stopping on its edge.
    StepSeconds(def->delayPreSection + 0.05);
    ClearSection();
    StepSeconds(def->delayPostSection + 0.2);
    const auto& s = screen->SectionSlots();
    // With three sections and the first one cleared, the slots must show one of each state: done,
    // doing, not done.
    EXPECT_EQ(s[0]->image->color, s[0]->doneColor);
    EXPECT_EQ(s[1]->image->color, s[1]->doingColor);
    EXPECT_EQ(s[2]->image->color, s[2]->notDoneColor);
}

TEST_F(CoreGameTest, TheCongratulationIsIndexedByTheBallsLeft) {
    struct Case {
        int ballsLeft;
        const char* shown; // null: nothing spawned
    };
    // 7 balls left is past the last of the five messages and gives nice_4, 2 picks nice_2
    // directly, and 0 spawns nothing instead of nice_0.
    for (const Case c : {Case{7, "nice_4"}, Case{2, "nice_2"}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.ballsLeft);
        UseLevel(0, 2, SectionSpec{.ballCount = 9});
        // The scene can be activated only on the first pass; later passes leave the previous run
        // so that Go starts a new one on the new level.
        if (!root->ActiveSelf())
            ActivateAll();
        else
            app->Quit();
        app->Go();
        StepSeconds(def->delayPreSection + 0.05);
        // Other objects may already be in the container, such as the level-start banner, so the
        // check is on the difference and not on the total.
        const std::size_t before = Spawned().size();
        core->SetRemainingBallCount(c.ballsLeft);
        // The handler is called directly after setting the count, so the result depends on the
        // balls left and not on how a section was won.
        screen->OnSectionEnded();
        const auto after = Spawned();
        if (!c.shown) {
            EXPECT_EQ(after.size(), before);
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
    // A supply of 3 shows the counter, 0 shows neither counter nor mark, and -1 stands for
    // unlimited and shows the mark alone.
    for (const Case c : {Case{3, true, false}, Case{0, false, false}, Case{-1, false, true}}) {
        SCOPED_TRACE(c.sectionBalls);
        UseLevel(0, 1, SectionSpec{.ballCount = c.sectionBalls});
        if (!root->ActiveSelf())
            ActivateAll();
        else
            app->Quit();
        app->Go();
        Step();
        EXPECT_FALSE(skip->ActiveSelf()) << "not during the transition in";
        StepSeconds(def->delayPreSection + 0.05);
        EXPECT_EQ(screen->ballCount->Owner().ActiveSelf(), c.counter);
        EXPECT_EQ(unlimited->ActiveSelf(), c.unlimitedMark);
        EXPECT_EQ(screen->maxBallCount->Owner().ActiveSelf(), c.counter)
            << "the supply beside the count only where there is one: no /0, no /-1";
        EXPECT_TRUE(skip->ActiveSelf());
        gated.videoAvailable = false;
        Step();
        EXPECT_FALSE(skip->ActiveSelf()) << "no video, no skip";
        // Restored for the next pass, which expects the skip button to be visible again once its
        // section starts.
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
    // The second tap comes before any time has passed. The index is still 0 because the move to
    // the next section waits for the delay, so the proof that one section was skipped comes after
    // it.
    screen->Skip();
    EXPECT_EQ(core->CurrentSectionIdx(), 0);
    StepSeconds(def->delayPostSection + 0.2);
    EXPECT_EQ(core->CurrentSectionIdx(), 1) << "one section skipped, not two";
    StepSeconds(def->delayPreSection + 0.05);
    screen->Skip();
    StepSeconds(def->delayPostSection + 0.2);
    bool panel = false;
    // Searches by component instead of by name, since other spawned objects may stand beside the
    // panel.
    for (SceneObject* o : Spawned())
        panel = panel || o->GetComponent<UILevelCleared>();
    EXPECT_TRUE(panel) << "the last section won the level";
}

TEST_F(CoreGameTest, OutOfBallsTheCountReadsZeroBesideTheSupplyUpToTheGameOver) {
    // Two targets stay standing when the balls reach zero, so the section is not won. The supply
    // of 3 sets this apart from a section defined with 0 balls, where the counter is hidden.
    UseLevel(0, 1, SectionSpec{.ballCount = 3, .targets = 2});
    ActivateAll();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    core->SetRemainingBallCount(0);
    StepSeconds(0.5);
    EXPECT_TRUE(screen->ballCount->Owner().ActiveSelf()) << "a number, not an empty place before /3";
    EXPECT_EQ(screen->ballCount->currentValue, 0);
    EXPECT_EQ(screen->maxBallCount->currentValue, 3);
    // Ended by a direct call, to check that the game over leaves the counter visible and at zero.
    core->GameOver();
    StepSeconds(0.5);
    EXPECT_TRUE(screen->ballCount->Owner().ActiveSelf());
    EXPECT_EQ(screen->ballCount->currentValue, 0);
}

TEST_F(CoreGameTest, UnderTheLevelClearedPanelTheScreenHoldsTheLevelPlayedAndTheSavedScore) {
    SetFlag(ABFeatures::FEAT_CURRENCIES, false);
    screen->poppingScoreStep = 0; // every popping score counted, none stacked away
    UseLevel(0, 2, SectionSpec{.ballCount = 5, .targets = 3});
    ActivateAll();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    ClearSection();
    StepSeconds(def->delayPostSection + 0.2);
    StepSeconds(def->delayPreSection + 0.05);
    // Two of the three targets go first, leaving the level one hit from cleared while the counters
    // settle on the values checked next.
    KillTarget(0);
    KillTarget(1);
    StepSeconds(0.5);
    // The screen shows the saved index plus one: index 0 reads as level 1. Once the level is
    // cleared the index itself is 1, so a screen that followed it would read 2.
    EXPECT_EQ(screen->playerLevel->currentValue, 1);
    EXPECT_EQ(screen->maxBallCount->currentValue, 5);
    KillTarget(2); // the last target: the level is cleared
    Step();
    ASSERT_EQ(SpawnedNamed("cleared").size(), 1u);
    ASSERT_EQ(app->GetPlayerLevel(), 1) << "the career went up at once";
    // Read after the level was cleared, and above zero, so the later comparison cannot pass on an
    // empty score.
    const std::int64_t saved = app->GetBestScore();
    ASSERT_GT(saved, 0);

    const std::size_t pops = SpawnedNamed("score").size();
    // These 7 points arrive after the score was saved. The screen must neither add them to its
    // counter nor spawn a popping score for them.
    core->IncScore(7, nullptr, false); // a target still falling behind the panel
    StepSeconds(def->delayPostLevel + 0.5);
    ASSERT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION);
    EXPECT_EQ(SpawnedNamed("score").size(), pops) << "no popping score over the panel";
    EXPECT_EQ(screen->score->currentValue, saved) << "the score that was saved, as the panel shows";
    EXPECT_EQ(screen->playerLevel->currentValue, 1) << "the level that was played, until the player goes on";
    EXPECT_EQ(screen->maxBallCount->currentValue, 5) << "the last section's balls, not /0";
    EXPECT_TRUE(screen->maxBallCount->Owner().ActiveSelf());

    app->Restart(); // what the panel's Continue leads to
    StepSeconds(def->delayPreSection + 0.5);
    EXPECT_EQ(screen->playerLevel->currentValue, 2) << "the next run reads the next level";
    EXPECT_EQ(screen->score->currentValue, 0);
    core->IncScore(3, nullptr, false);
    // Exactly one, so the scores popped in the earlier run are no longer active in the container.
    EXPECT_EQ(SpawnedNamed("score").size(), 1u) << "scores pop again";
}

TEST_F(CoreGameTest, PoppingScoresInOnePlaceStackRatherThanPileUp) {
    UseLevel(0, 1, SectionSpec{.targets = 3});
    ActivateAll();
    app->Go();
    StepSeconds(def->delayPreSection + 0.05);
    // Three scores with no time between them and no place given land on the same spot, so each has
    // to go one step above the last: 0, one step, two steps.
    for (int i = 0; i < 3; ++i)
        core->IncScore(1, nullptr, false);
    std::vector<float> heights;
    for (SceneObject* o : SpawnedNamed("score"))
        heights.push_back(o->LocalPosition().y);
    EXPECT_EQ(heights, (std::vector<float>{0, screen->poppingScoreStep, 2 * screen->poppingScoreStep}));
    SpawnedNamed("score")[0]->SetActive(false); // the first one's time is over
    // With the lowest place free, the next score goes to height 0 and not to a third step above
    // the others.
    core->IncScore(5, nullptr, false);
    EXPECT_EQ(SpawnedNamed("score").back()->LocalPosition().y, 0) << "its place is free again";
}

TEST_F(CoreGameTest, TheLevelStartBannerAnnouncesTheLevelOrTheChallengesName) {
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    // The only challenge added in this test, so the event that starts below has this name.
    AddChallenge("sniper_a", ChallengeType::SNIPER)->displayName = "Crowd Control";
    Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 14);
    UseLevel(14, 1, SectionSpec{});
    ActivateAll();
    struct Case {
        const char* name;
        bool challenge;
    };
    for (const Case c : {Case{"challenge", true}, Case{"level", false}}) {
        SCOPED_TRACE(c.name);
        if (c.challenge) {
            ASSERT_TRUE(app->TryStartCurrentEvent());
        } else {
            app->Quit();
            app->Go();
        }
        const std::vector<SceneObject*> banners = SpawnedNamed("start");
        ASSERT_FALSE(banners.empty());
        // The banner of the earlier case may still be in the container, so the newest one is
        // taken.
        SceneObject* banner = banners.back();
        SceneObject* level = banner->Child(0);
        SceneObject* name = banner->Child(1);
        EXPECT_EQ(level->ActiveSelf(), !c.challenge);
        EXPECT_EQ(name->ActiveSelf(), c.challenge);
        if (c.challenge)
            EXPECT_EQ(name->GetComponent<UI::TextWrapper>()->Text(), "Crowd Control") << "not \"Level 15\"";
        else
            EXPECT_EQ(level->GetComponent<UI::UIIncrementableCounter>()->targetValue, 15);
    }
}

} // namespace
} // namespace sb::testing
