// The challenge event's button on the saga map menu and its popup: the time left, the unseen mark,
// the tutorial hand, the finished look, and a play button that starts one challenge run.
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "src/game/GameTypes.h"
#include "src/persistence/DateTicks.h"
#include "src/toolkit/localization/LocalizedText.h"
#include "src/ui/UIChallengeEventsButton.h"
#include "src/ui/UIChallengeEventsPopup.h"
#include "src/ui/UISagaMapMenu.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

// Drives the challenge button and its popup through a scene built in code, then compares texts,
// icons, flags and the list of shown menus with what the event service holds. The first test
// checks the timer's formatting alone; the others build on a fixture that wires map, button and
// popup together and defines two challenge types, so that an expired event has another type to
// change to. Data set by a test reaches the widgets through a Step, a Refresh or a menu being
// shown, so the order of those calls matters. A derived fixture adds animators to the menus, for
// the cases where a closing menu is still active.
TEST(ChallengeTimer, ShowsHoursWithinTheDayMinutesAndSecondsOnTwoDigits) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {1 * 3600 + 2 * 60 + 3, "01h 02m 03s"},
        {26 * 3600 + 0 * 60 + 5, "02h 00m 05s"},
        {23 * 3600 + 59 * 60 + 59.99, "23h 59m 59s"},
        {0.4, "00h 00m 00s"},
        {-12, "00h 00m 00s"}, // run out, before the next event is drawn
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIChallengeEventsButton::FormatRemaining(c.seconds), c.text) << c.seconds;
}

class ChallengeScreensTest : public ScreensTest {
protected:
    // Builds the menus, the popup's widgets, the map's button and the challenge data before
    // anything is activated. ShowMap or ActivateAll then brings the scene to life, so a test can
    // still change flags or saved data first.
    ChallengeScreensTest() {
        // Input is shared by the whole process, so it is reset here and again in the destructor to
        // keep one test's state out of the next.
        Input::Get().Reset();
        main = AddMenu<UIMenu>("Main");
        coreGame = AddMenu<UIMenu>("CoreGame");
        mapMenu = AddMenu<UISagaMapMenu>("SagaMapMenu");
        mapMenu->hideOnBack = true;
        popup = AddMenu<UIChallengeEventsPopup>("ChallengePopup");
        popup->hideOnBack = true;
        rootController->mainMenu = Ref<UIMenu>(main);
        rootController->coreGame = Ref<UIMenu>(coreGame);
        rootController->sagaMap = Ref<UIMenu>(mapMenu);

        popup->title = Ref<Localization::LocalizedText>(Text("Title", &popup->Owner()));
        popup->description = Ref<Localization::LocalizedText>(Text("Description", &popup->Owner()));
        popup->icon = Ref<Image>(Obj("Icon", &popup->Owner())->AddComponent<Image>());
        popup->playButton = Ref<Button>(Obj("Play", &popup->Owner())->AddComponent<Button>());

        SceneObject* o = Obj("EventButton", &mapMenu->Owner());
        button = o->AddComponent<UIChallengeEventsButton>();
        // The animator sits on the button's own object and has the one parameter the tests read
        // back, Done.
        button->anim = Ref<Animator>(DoneAnimator(o));
        button->timer = Ref<UI::TextWrapper>(Obj("Timer", o)->AddComponent<UI::TextWrapper>());
        button->icon = Ref<Image>(Obj("Icon", o)->AddComponent<Image>());
        notif = Obj("Notif", o);
        tuto = Obj("Tuto", o);
        button->notif = Ref<SceneObject>(notif);
        button->tuto = Ref<SceneObject>(tuto);
        button->confirmPopup = Ref<UIChallengeEventsPopup>(popup);
        mapMenu->challengeEventButton = Ref<UIChallengeEventsButton>(button);

        lowBalls = AddChallenge("low_balls_01", ChallengeType::LOW_BALLS);
        sniper = AddChallenge("sniper_01", ChallengeType::SNIPER);
        // Each type gets its own texture and its own text keys, so a popup left on the old event
        // can be told from one that has switched. The pairs name their type in full because a
        // braced list in a range-for needs elements of one deducible type.
        for (const auto& [type, name] :
             {std::pair{ChallengeType::LOW_BALLS, "low_balls"}, std::pair{ChallengeType::SNIPER, "sniper"}}) {
            ChallengeTypeDef def;
            def.type = type;
            def.titleLocKey = std::string("challenge_") + name + "_title";
            def.descLocKey = std::string("challenge_") + name + "_desc";
            auto texture = Texture::Create(4, 4);
            icons[type] = texture;
            def.icon = AssetRef<Texture>(texture, std::string("textures/challenges/") + name);
            meta->challengeTypesDef.push_back(def);
        }
        // Level 5 is the boundary the tutorial test probes with 4 and 5. The 86400 seconds make an
        // event last one day, which the start-up test uses to date an event that has already run
        // out.
        meta->onboardingChallengeButtonMinLevel = 5;
        meta->challengeEventDurationSeconds = 86400;
        SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
        SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER, false);
        SetFlag(ABFeatures::FEAT_ONBOARDING, true);
        // Counts the runs that really start, which is how the tests tell a refused tap from an
        // accepted one.
        core->onGameStarted.AddListener([this] { ++started; });
    }
    ~ChallengeScreensTest() override { Input::Get().Reset(); }

    // The TextWrapper is added before the LocalizedText on the same object. Only the key of the
    // latter is compared in these tests, never a translated string.
    Localization::LocalizedText* Text(const std::string& name, SceneObject* parent) {
        SceneObject* o = Obj(name, parent);
        o->AddComponent<UI::TextWrapper>();
        return o->AddComponent<Localization::LocalizedText>();
    }
    // Makes the smallest controller that can hold the Done flag: one BOOL parameter and one Idle
    // state. The parameter's hash is filled in by hand with StringToHash, from the same name the
    // tests pass to GetBool.
    Animator* DoneAnimator(SceneObject* o) {
        auto controller = std::make_shared<AnimatorController>();
        AnimatorControllerParameter done;
        done.name = "Done";
        done.type = AnimatorParameterType::BOOL;
        done.nameHash = Animator::StringToHash("Done");
        controller->parameters.push_back(done);
        controller->states.push_back(AnimatorState{.name = "Idle"});
        // Keeps a shared owner of the controller for the fixture's life. A second call would
        // replace it with the newer one.
        animController = controller;
        auto* anim = o->AddComponent<Animator>();
        anim->controller = AssetRef<AnimatorController>(controller, "templates/test/event_button");
        return anim;
    }
    // Activates the scene and lets a frame pass before showing the map, then steps again so that
    // the button has been updated when the test starts looking.
    void ShowMap() {
        ActivateAll();
        Step();
        mapMenu->Show();
        Step();
    }
    // Raises the click event directly, without pointer input, so a tap reaches the listeners even
    // while the popup is closing. The refusal of a late tap must therefore come from what the
    // listeners do.
    void Tap(Button& b) { b.onClick.Invoke(); }
    // The result is dereferenced unchecked by TypeName and by the tests, so an event must have
    // been drawn first.
    const ChallengeDef* Current() const { return events->CurrentEventChallenge().Get(); }
    // Whatever is not SNIPER reads as low_balls, which holds because the fixture adds just those
    // two types. A third type would need its own case here.
    std::string TypeName() const { return Current()->type == ChallengeType::SNIPER ? "sniper" : "low_balls"; }

    std::shared_ptr<AnimatorController> animController;
    std::map<ChallengeType, std::shared_ptr<Texture>> icons;
    std::shared_ptr<ChallengeDef> lowBalls, sniper;
    UIMenu *main = nullptr, *coreGame = nullptr;
    UISagaMapMenu* mapMenu = nullptr;
    UIChallengeEventsPopup* popup = nullptr;
    UIChallengeEventsButton* button = nullptr;
    SceneObject *notif = nullptr, *tuto = nullptr;
    int started = 0;
};

TEST_F(ChallengeScreensTest, TheButtonShowsTheEventsIconItsTimeLeftAndTheUnseenMark) {
    ShowMap();
    ASSERT_TRUE(button->Owner().ActiveSelf());
    // 3723 seconds remain. Moving the clock on by 62 leaves 3661, which reads 01h 01m 01s, so
    // seconds, minutes and the borrow between them are all checked.
    events->NextEventIn(1 * 3600 + 2 * 60 + 3);
    Step();
    EXPECT_EQ(button->timer->Text(), "01h 02m 03s");
    clock.SetUtc(clock.UtcUnixSeconds() + 62);
    Step();
    EXPECT_EQ(button->timer->Text(), "01h 01m 01s") << "the timer follows the clock every frame";
    // Compares texture pointers, so the button must show the very texture of the current type and
    // not merely one like it.
    EXPECT_EQ(button->icon->MainTexture(), icons[Current()->type].get());
    EXPECT_TRUE(notif->ActiveSelf());
    button->StartEvent();
    EXPECT_FALSE(notif->ActiveSelf()) << "opening the event clears the mark";
    EXPECT_TRUE(events->CurrentEventSeen());
}

TEST_F(ChallengeScreensTest, ThePopupPresentsTheEventAndSwitchesWhenItChangesWithoutStackingCallbacks) {
    ShowMap();
    button->StartEvent();
    ASSERT_TRUE(popup->Owner().ActiveSelf());
    const ChallengeType first = Current()->type;
    EXPECT_EQ(popup->title->key, "challenge_" + TypeName() + "_title");
    EXPECT_EQ(popup->description->key, "challenge_" + TypeName() + "_desc");
    EXPECT_EQ(popup->icon->MainTexture(), icons[first].get());

    events->NextEventIn(0); // the event runs out: the next check draws one of the other type
    Step();
    // The two types must differ for the next checks to mean anything: with the same type drawn
    // again, a popup that never refreshed would still match.
    ASSERT_NE(Current()->type, first);
    EXPECT_EQ(popup->title->key, "challenge_" + TypeName() + "_title") << "the open popup follows the event";
    EXPECT_EQ(popup->icon->MainTexture(), icons[Current()->type].get());
    // Following the event wires the play button again. A count of one shows that the earlier
    // listener was replaced, where a second one would react to the same tap.
    EXPECT_EQ(popup->playButton->onClick.ListenerCount(), 1u);

    Tap(*popup->playButton);
    Step();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(core->CurrentChallenge().get(), Current()) << "the new event's challenge is played";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"CoreGame"})) << "the run's screen replaces every menu";
}

TEST_F(ChallengeScreensTest, DoubleTapsOnPlayStartOneRun) {
    ShowMap();
    button->StartEvent();
    Button& play = *popup->playButton;
    // Two taps with no Step between them fall in the same frame, before the menus have had an
    // update to react to the first. The third comes a frame later, and the count must still be
    // one.
    Tap(play);
    Tap(play);
    Step();
    Tap(play); // the popup fading out
    Step();
    EXPECT_EQ(started, 1);
}

TEST_F(ChallengeScreensTest, TheTutorialHandShowsOnlyWithOnboardingFromItsLevelUntilSeen) {
    struct Case {
        bool onboarding;
        int level;
        bool seen, shown;
    };
    // Onboarding off hides the hand at level 9 as well as at 0. With it on, level 4 is one short,
    // level 5 is the first that counts, and having seen it hides it at level 9.
    const Case cases[] = {
        {false, 9, false, false}, {false, 0, false, false}, {true, 4, false, false},
        {true, 5, false, true},   {true, 9, true, false},
    };
    ShowMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.onboarding << " level " << c.level << " seen " << c.seen);
        SetFlag(ABFeatures::FEAT_ONBOARDING, c.onboarding);
        Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, c.level);
        Data().eventButtonTutoSeen = c.seen;
        // Refreshed by hand because the flags and saved data are changed in place with no frame
        // between the cases.
        button->Refresh();
        EXPECT_EQ(tuto->ActiveSelf(), c.shown);
    }
    // The last case left onboarding on and level 9, so clearing the seen flag alone is enough to
    // bring the hand back.
    Data().eventButtonTutoSeen = false;
    button->Refresh();
    ASSERT_TRUE(tuto->ActiveSelf());
    button->StartEvent();
    EXPECT_FALSE(tuto->ActiveSelf());
    EXPECT_TRUE(app->WasEventTutoSeen()) << "recorded for good";
}

TEST_F(ChallengeScreensTest, AWonEventShowsDoneAndItsPlayButtonStartsNothing) {
    ShowMap();
    EXPECT_FALSE(button->anim->GetBool("Done"));
    button->StartEvent();
    Tap(*popup->playButton);
    // Plays the run to its end. Each pass waits just past the delay before a section, clears it,
    // then waits past the delay after it so that the next section is current when the loop comes
    // round.
    for (int i = 0; i < core->GetLevelSectionCount(); ++i) {
        StepSeconds(def->delayPreSection + 0.05);
        ClearSection();
        StepSeconds(def->delayPostSection + 0.2);
    }
    ASSERT_TRUE(events->CurrentEventDone());
    app->Quit();
    // No Refresh is called after quitting, so the Done flag below can only come from the menus'
    // own showing and updating.
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main", "SagaMapMenu"})) << "the map after a challenge";
    EXPECT_TRUE(button->anim->GetBool("Done")) << "the map's showing refreshes the button";
    button->StartEvent();
    Tap(*popup->playButton);
    Step();
    EXPECT_EQ(started, 1) << "a done event starts nothing";
    // Quit brought the game back to WARMUP; still being there after the tap shows that no run
    // began, beside the unchanged count.
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);
}

TEST_F(ChallengeScreensTest, BackClosesThePopupFirstThenTheMap) {
    ShowMap();
    button->StartEvent();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main", "SagaMapMenu", "ChallengePopup"}));
    // Both menus have hideOnBack set by the fixture, and each press takes one entry off the top:
    // popup, then map, leaving Main.
    Back();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main", "SagaMapMenu"}));
    Back();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main"}));
}

// The menus as the game ships them: each fades out on Hide and stays active until its clip ends, the
// start-up hide included.
class ChallengeStartUpTest : public ChallengeScreensTest {
protected:
    // The base constructor has already made the menus, so this one only adds a fade to them. The
    // types are registered before the controllers are loaded from the content folder.
    ChallengeStartUpTest() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        // The casts give the list one element type; the pointers are of different menu classes and
        // could not be deduced together.
        for (UI::UIMenuBase* m :
             {static_cast<UI::UIMenuBase*>(main), static_cast<UI::UIMenuBase*>(coreGame),
              static_cast<UI::UIMenuBase*>(mapMenu), static_cast<UI::UIMenuBase*>(popup)}) {
            m->Owner().AddComponent<CanvasGroup>();
            auto* animator = m->Owner().AddComponent<Animator>();
            const std::string kind = m == popup ? "popup" : "menu";
            animator->controller =
                content.LoadRef<AnimatorController>("templates/ui/anim/" + kind + "_controller");
            // Unscaled time keeps the fades independent of the game's time scale.
            animator->unscaledTime = true;
            m->animator = Ref<Animator>(animator);
        }
    }
    // Tells whether a menu counts as open on the stack. Being active is not enough to know that,
    // since a menu fading out is still active.
    bool OnStack(const UI::UIMenuBase* m) const {
        for (const auto& entry : menus->PopupStack())
            if (entry.Get() == m)
                return true;
        return false;
    }

    ContentDatabase content;
};

TEST_F(ChallengeStartUpTest, AnEventThatRolledOverWhileClosedLeavesThePopupClosed) {
    // A day away: the saved event ran out, the player never opened it, nor the button's tutorial,
    // and events open only from level 5 in this cohort.
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER, true);
    // The saved event is a sniper one that started 25 hours ago, an hour past its one-day length.
    // It is written before activation so that the first frame finds it expired and draws
    // low_balls.
    Data().challengeEvent.currentChallengeId = "sniper_01";
    Data().challengeEvent.currentEventStartDate =
        DateTicks::FromUnixSeconds(clock.UtcUnixSeconds() - 86400 - 3600);
    Data().eventButtonTutoSeen = false;
    ActivateAll(); // the first frame: every menu fading out, the event rolled over
    ASSERT_EQ(Current()->type, ChallengeType::LOW_BALLS) << "a new event of another type";
    ASSERT_TRUE(popup->Owner().ActiveSelf()) << "the popup is still fading out";
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(OnStack(popup));
    // StartEvent would set this flag and the tutorial's, so both staying false shows that the
    // rollover did not go through it.
    EXPECT_FALSE(events->CurrentEventSeen()) << "the new event is not opened by itself";
    EXPECT_FALSE(app->WasEventTutoSeen());
    StepSeconds(0.5);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main"})) << "the title alone";
    EXPECT_TRUE(notif->ActiveSelf()) << "the new event's mark";

    Tap(*popup->playButton); // nothing is wired to it
    Step();
    EXPECT_EQ(started, 0) << "no challenge run at level 0";
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP);

    // Once the events are offered, the button still shows its mark and its tutorial.
    Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 5);
    // Level 5 satisfies the cohort's start level and the tutorial's minimum together, so showing
    // the map is enough to bring up button, mark and hand.
    mapMenu->Show();
    StepSeconds(0.5);
    ASSERT_TRUE(button->Owner().ActiveSelf());
    EXPECT_TRUE(notif->ActiveSelf());
    EXPECT_TRUE(tuto->ActiveSelf());
    EXPECT_FALSE(events->CurrentEventSeen());
}

TEST_F(ChallengeStartUpTest, APopupClosedAndStillFadingOutDoesNotReopenWhenTheEventChanges) {
    ShowMap();
    button->StartEvent();
    StepSeconds(0.5);
    ASSERT_TRUE(popup->IsShown());
    popup->Hide();
    Step();
    ASSERT_TRUE(popup->Owner().ActiveSelf()) << "fading out";
    // StartEvent set the flag, so it is cleared by hand. If it were true again below, the fading
    // popup would have presented the new event as opened.
    Data().challengeEvent.currentEventSeen = false;
    events->NextEventIn(0);
    Step();
    EXPECT_FALSE(OnStack(popup));
    EXPECT_FALSE(events->CurrentEventSeen());
    StepSeconds(0.5);
    EXPECT_FALSE(popup->Owner().ActiveSelf());

    // Open, it follows the new event.
    button->StartEvent();
    StepSeconds(0.5);
    const ChallengeType before = Current()->type;
    // The same rollover as above, now with the popup open for half a second: this time it must
    // stay shown and take the new type's title.
    events->NextEventIn(0);
    Step();
    ASSERT_NE(Current()->type, before);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->title->key, "challenge_" + TypeName() + "_title");
}

} // namespace
} // namespace sb::testing
