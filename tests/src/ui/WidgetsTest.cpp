// Counters, gauges, hold buttons, the debug gate, links, fly-to moves, world alignment and input blocking.
#include "engine/assets/Json.h"
#include "engine/platform/DeviceBridge.h"
#include "engine/render/Camera.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/toolkit/utils/UIUtils.h"
#include "src/ui/HyperLinkOpener.h"
#include "src/ui/UIDebugToggle.h"
#include "src/ui/UIHoldButton.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIIncrementableGauge.h"
#include "src/ui/UIMoveToTarget.h"
#include "src/ui/UITypes.h"
#include "tests/support/UiFixture.h"

#include <cmath>

namespace sb::testing {
namespace {

// Drives single widgets on the shared canvas. Each test builds its objects in code, sets their
// public fields, moves a manual clock frame by frame and reads the outcome, so timings are exact
// and need no real waiting. Widgets that need their references at start-up are built on an
// inactive object and activated last. The password gate has a derived fixture, because its tests
// share a larger set of panels and an input field.
class WidgetsTest : public UiFixture {
protected:
    WidgetsTest() { RegisterGameUiTypes(); }
};

TEST_F(WidgetsTest, CounterCountsAfterItsDelayOnTheUnscaledClock) {
    SceneObject* o = scene->CreateObject("Score", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {200, 50});
    auto* label = o->AddComponent<TextLabel>();
    auto* wrapper = o->AddComponent<UI::TextWrapper>();
    auto* counter = o->AddComponent<UI::UIIncrementableCounter>();
    counter->text = Ref<UI::TextWrapper>(wrapper);
    counter->delay = 0.2f;
    counter->incDuration = 0.5f;
    counter->strFormat = "{0} pts";
    // Init() shows its value at once through the format, with no delay and no counting.
    counter->Init(0);
    EXPECT_EQ(label->Text(), "0 pts");
    scene->Time().SetTimeScale(0); // a paused game keeps counting
    counter->SetTargetValue(100);
    struct Expect {
        int frame; // of 0.05 s
        std::int64_t shown;
    };
    // The delay of 0.2 s is 4 frames and the count of 0.5 s is 10. So frame 4 still shows 0, frame
    // 9 is 5 of 10 and shows 50, frame 13 shows 90 and frame 14 arrives at 100, where it stays.
    const Expect timeline[] = {{1, 0}, {3, 0}, {4, 0}, {9, 50}, {13, 90}, {14, 100}, {20, 100}};
    int frame = 0;
    for (const Expect& e : timeline) {
        while (frame < e.frame) {
            Step(1, 0.05);
            ++frame;
            // A restart here would put the counter back into its delay until frame 10, so the 50
            // expected at frame 9 rules it out.
            if (frame == 6)
                counter->SetTargetValue(100); // the same target again does not restart the count
        }
        EXPECT_EQ(counter->currentValue, e.shown) << "at " << 0.05 * e.frame << " s";
    }
    EXPECT_EQ(label->Text(), "100 pts");
    // A new target midway counts on from what is shown.
    counter->SetTargetValue(0);
    // Nine frames are the 4 of the delay and 5 of the 10 that count, half the way from 100 to 0.
    // The margin of 1 allows for rounding to a whole number.
    Step(9, 0.05);
    EXPECT_EQ(counter->lastTargetChangeValue, 100);
    EXPECT_NEAR(static_cast<double>(counter->currentValue), 50, 1) << "halfway down, in single precision";
}

TEST_F(WidgetsTest, GaugeWalksThroughEveryLevelToItsTarget) {
    Image* fill = Box(canvas, "Fill", {270, 480}, {200, 20});
    fill->imageType = ImageType::FILLED;
    auto* gauge = fill->Owner().AddComponent<UI::UIIncrementableGauge>();
    gauge->gaugeImage = Ref<Image>(fill);
    gauge->imageMaxFillRatio = 0.8f;
    gauge->smoothLevelUp = true;
    gauge->levelincSpeed = 2;
    gauge->incSpeed = 1;
    // Sets level and value at once, giving the walk a known start at level 2, value 0.
    gauge->QuickResetToLevel(2, 0);
    gauge->SetTargetValue(0.3f, 4);
    // (level, value) whenever the level changes or the value turns.
    std::vector<std::pair<int, float>> path{{2, 0}};
    float last = 0;
    for (int i = 0; i < 200; ++i) {
        Step(1, 0.02);
        const int level = gauge->currentLevel;
        const float v = gauge->CurrentValue();
        // A point is noted when the level changes or when the value falls within one level. A
        // gauge that jumped straight to level 4 or ran backwards would leave a different path.
        if (level != path.back().first || (v < last && level == path.back().first))
            path.push_back({level, v});
        last = v;
    }
    // The value is exactly 0 in the frame a level changes: what a step overshoots past 1 is not
    // carried into the next level.
    const std::vector<std::pair<int, float>> want{{2, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(path, want) << "each level fills to 1, then the next starts at 0";
    EXPECT_EQ(gauge->currentLevel, 4);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.3f);
    // The image gets the value scaled by the maximum ratio, 0.3 * 0.8 = 0.24, so a full gauge
    // fills only 0.8 of the picture.
    EXPECT_NEAR(fill->FillAmount(), 0.3f * 0.8f, 1e-6f);

    // Only the picture is limited: 1.7 is cut to 1 and then scaled to 0.8, while the stored value
    // stays 1.7.
    gauge->SetRawValue(1.7f);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 1.7f) << "kept unclamped";
    EXPECT_NEAR(fill->FillAmount(), 0.8f, 1e-6f) << "shown as full";

    // Without smoothing each frame moves one level and shows the target at once.
    gauge->smoothLevelDown = false;
    // From level 3 to level 1 takes two frames. After the first the value is already the target's
    // 0.1 but the level is only 2, so the two do not arrive together.
    gauge->QuickResetToLevel(3, 0.5f);
    gauge->SetTargetValue(0.1f, 1);
    Step(1, 0.02);
    EXPECT_EQ(gauge->currentLevel, 2);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.1f);
    Step(1, 0.02);
    EXPECT_EQ(gauge->currentLevel, 1);
}

TEST_F(WidgetsTest, AHoldRaisesOnHoldOnce) {
    Image* image = Box(canvas, "Hold", {270, 480}, {100, 100});
    auto* hold = image->Owner().AddComponent<UI::UIHoldButton>();
    hold->holdDuration = 0.5f;
    int held = 0;
    hold->onHold.AddListener([&] { ++held; });
    // Still nothing at 0.4 s of the needed 0.5 s. The press then goes on to 1.0 s, long enough for
    // a second call if the timer started again.
    Press({270, 480});
    StepSeconds(0.4);
    EXPECT_EQ(held, 0);
    StepSeconds(0.6); // twice the duration in all
    Release({270, 480});
    EXPECT_EQ(held, 1);
    // The new press counts from zero. The second that passes after the release shows that time no
    // longer counts once the finger is up.
    Press({270, 480});
    StepSeconds(0.2);
    Release({270, 480});
    StepSeconds(1);
    EXPECT_EQ(held, 1) << "a short press raises nothing";
}

// A password gate with its three panels, its input field and the placeholder text that also shows
// the wait. Everything is wired on an inactive object, which is activated as the constructor's
// last step.
class DebugToggleTest : public WidgetsTest {
protected:
    DebugToggleTest() {
        SceneObject* o = scene->CreateObject("Debug", canvas);
        Rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        o->SetActive(false);
        // The loop goes over the addresses of the members, so each panel made here lands in its
        // own field.
        for (auto* panel : {&locked, &password, &nonLocked}) {
            *panel = scene->CreateObject("Panel", o);
            (*panel)->SetActive(false);
        }
        Image* field = Box(o, "Input", {100, 100}, {100, 40});
        input = field->Owner().AddComponent<InputField>();
        gate = o->AddComponent<UI::UIDebugToggle>();
        gate->lockedPanel = Ref<SceneObject>(locked);
        gate->passwordPanel = Ref<SceneObject>(password);
        gate->nonLockedPanel = Ref<SceneObject>(nonLocked);
        gate->passInput = Ref<InputField>(input);
        wait = scene->CreateObject("Placeholder", &field->Owner())->AddComponent<UI::TextWrapper>();
        // This is the text the gate must bring back when a wait is over.
        wait->SetText("Password");
        gate->passWaitText = Ref<UI::TextWrapper>(wait);
        o->SetActive(true);
    }
    // Types a password and submits it.
    void Try(const std::string& text) {
        input->SetText(text);
        gate->SubmitPassword();
    }
    // The time passes before the tap, so the argument is the gap since the previous one.
    void TapAfter(double seconds) {
        StepSeconds(seconds);
        gate->ToggleClicked();
    }
    SceneObject *locked = nullptr, *password = nullptr, *nonLocked = nullptr;
    InputField* input = nullptr;
    UI::TextWrapper* wait = nullptr;
    UI::UIDebugToggle* gate = nullptr;
};

// Four taps in a row open the panel, each soon enough after the last: a gap of 0.2 s still counts
// and 0.3 s does not. The slow fourth tap becomes the first of a new row, so three more are
// needed.
TEST_F(DebugToggleTest, QuickTapsOpenThePasswordPanelAndAPauseStartsOver) {
    EXPECT_TRUE(gate->PasswordLocked());
    EXPECT_FALSE(gate->IsVisible());
    TapAfter(0.1);
    TapAfter(0.2);
    TapAfter(0.2);
    TapAfter(0.3); // too slow: this is tap one again
    EXPECT_FALSE(gate->IsVisible());
    TapAfter(0.1);
    TapAfter(0.1);
    EXPECT_FALSE(gate->IsVisible());
    TapAfter(0.1);
    EXPECT_TRUE(gate->IsVisible());
    EXPECT_TRUE(password->ActiveSelf());
    EXPECT_FALSE(locked->ActiveSelf());
    gate->ToggleClicked();
    EXPECT_FALSE(gate->IsVisible()) << "a tap closes the open panel";
}

TEST_F(DebugToggleTest, OnlyTheConfiguredPasswordUnlocksAndItNeverShowsInADump) {
    input->SetText("nope");
    gate->SubmitPassword();
    EXPECT_TRUE(gate->PasswordLocked());
    // The password is read from the class, so the test keeps working when it is changed and holds
    // no copy of it.
    input->SetText(UI::UIDebugToggle::Password());
    gate->SubmitPassword();
    EXPECT_FALSE(gate->PasswordLocked());
    EXPECT_TRUE(gate->IsVisible());
    EXPECT_TRUE(locked->ActiveSelf());
    EXPECT_EQ(input->Text(), "") << "the typed password does not linger in the field";
    // Both the field dump and the log are searched, since either could carry the password out in
    // plain text.
    const std::string dump = DumpFields(*gate, true).dump();
    EXPECT_EQ(dump.find(UI::UIDebugToggle::Password()), std::string::npos) << dump;
    for (const LogEntry& e : log.Entries())
        EXPECT_EQ(e.message.find(UI::UIDebugToggle::Password()), std::string::npos) << e.message;
    // The first tap closes the panel that unlocking opened and the second opens it again, with no
    // row of four needed any more.
    gate->ToggleClicked();
    gate->ToggleClicked();
    EXPECT_TRUE(gate->IsVisible()) << "unlocked, one tap opens it";
}

TEST_F(DebugToggleTest, AfterThreeWrongPasswordsEachTryWaitsTwiceAsLongAndATryInTheWaitIsNotChecked) {
    // Two wrong tries are free. The first pass of the loop below makes the third, which brings the
    // first wait of 1 s.
    Try("nope");
    Try("nope");
    EXPECT_EQ(gate->PasswordWait(), 0) << "the first wrong answers cost nothing";
    EXPECT_EQ(wait->Text(), "Password");
    // Each further wrong answer, made as soon as it may be, doubles the wait, up to five minutes.
    const double waits[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (const double expected : waits) {
        SCOPED_TRACE(expected);
        Try("nope");
        EXPECT_NEAR(gate->PasswordWait(), expected, 1e-6);
        EXPECT_EQ(wait->Text(), "Wait " + std::to_string(static_cast<int>(expected)) + " s");
        // Inside the wait even the right password is refused, unchecked, and the wait stays as it was.
        clock.AdvanceReal(expected / 2);
        // The clock was moved without a frame, so exactly half the wait is left. A refused try
        // must neither lengthen it nor count as a failure, or the next wait in the list would not
        // match.
        Try(UI::UIDebugToggle::Password());
        EXPECT_TRUE(gate->PasswordLocked());
        EXPECT_EQ(input->Text(), "");
        EXPECT_NEAR(gate->PasswordWait(), expected / 2, 1e-6);
        // Seconds are rounded up. In the first pass about 0.48 s are left after this frame and the
        // field still reads "Wait 1 s", never 0 while tries are refused.
        Step(); // the field counts down
        EXPECT_EQ(wait->Text(),
                  "Wait " + std::to_string(static_cast<int>(std::ceil(gate->PasswordWait()))) + " s");
        // The wait ends by the clock alone, but the text changes only in a frame, hence the step
        // after it.
        clock.AdvanceReal(gate->PasswordWait());
        Step();
        EXPECT_EQ(wait->Text(), "Password") << "the field's own text is back once the wait is over";
    }
    Try(UI::UIDebugToggle::Password());
    EXPECT_FALSE(gate->PasswordLocked()) << "after the wait the right password still opens";
    // A right password clears the count of failures, so later mistakes start with free tries
    // again.
    EXPECT_EQ(DumpFields(*gate, true)["failedPasswordTries"], 0);
}

TEST_F(DebugToggleTest, ThreeHundredQuickWrongTriesAndThenTheRightOneDoNotUnlock) {
    for (int i = 0; i < 300; ++i) {
        Try("guess" + std::to_string(i));
        // One frame of 1/60 s per try, so the 300 tries last 5 s. The fifth check comes at about 3
        // s and starts a wait of 4 s, which is still running when the right password is tried.
        Step();
    }
    Try(UI::UIDebugToggle::Password());
    EXPECT_TRUE(gate->PasswordLocked());
    // Checked at once, at once, at once, after 1 s and after 2 s more: the rest fell inside a wait.
    EXPECT_EQ(DumpFields(*gate, true)["failedPasswordTries"], 5)
        << "five seconds of guessing buy five checks";
    for (const LogEntry& e : log.Entries())
        EXPECT_EQ(e.message.find(UI::UIDebugToggle::Password()), std::string::npos) << e.message;
}

TEST_F(WidgetsTest, AToggleOffGraphicShowsExactlyWhileTheToggleIsOff) {
    Image* box = Box(canvas, "Sound", {100, 100}, {80, 80});
    auto* toggle = box->Owner().AddComponent<Toggle>();
    toggle->SetIsOn(true, false);
    Image* off = Box(&box->Owner(), "Muted", {40, 40}, {40, 40});
    // Authored inactive, so the reference is in place when it is created.
    box->Owner().SetActive(false);
    box->Owner().AddComponent<UI::UIToggleOffGraphic>()->offGraphic = Ref<Graphic>(off);
    box->Owner().SetActive(true);
    // The graphic is set to match the toggle at start-up, before the toggle has changed even once.
    EXPECT_FALSE(off->Enabled());
    Tap({100, 100});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(off->Enabled());
    // Setting the toggle from code updates the graphic just as a tap does.
    toggle->SetIsOn(true);
    EXPECT_FALSE(off->Enabled());
}

TEST_F(WidgetsTest, PressesOnButtonsAndBlockersNeverReachTheWorld) {
    // Covers the whole canvas with neither a button nor a blocker, so every point has some picture
    // under it and a plain hit cannot be what blocks.
    Box(canvas, "Backdrop", {270, 480}, {540, 960});
    Box(canvas, "Play", {270, 200}, {200, 80})->Owner().AddComponent<Button>();
    Box(canvas, "Panel", {270, 700}, {300, 200})->Owner().AddComponent<UIInputBlocker>();
    // Lies over the panel but takes no raycasts, so the press at its place has to reach the
    // blocker underneath.
    Box(canvas, "Label", {270, 700}, {100, 40})->raycastTarget = false;
    // Checked first, so that the "not blocked" answers below cannot come from a missing raycaster.
    ASSERT_TRUE(UIUtils::HasRaycaster());
    EXPECT_TRUE(UIUtils::IsInputBlocked({270, 200}));
    EXPECT_TRUE(UIUtils::IsInputBlocked({270, 700}));
    EXPECT_FALSE(UIUtils::IsInputBlocked({270, 480})) << "a plain picture does not block the game";
    canvas->SetActive(false);
    EXPECT_FALSE(UIUtils::IsInputBlocked({270, 200})) << "a hidden canvas blocks nothing";
}

TEST_F(WidgetsTest, LinksOpenOnlyAsWebAddresses) {
    std::vector<std::string> opened;
    // Replaces the device's opener, so the test records addresses and opens nothing.
    DeviceBridges::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    SceneObject* o = scene->CreateObject("Links", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {540, 40});
    auto* label = o->AddComponent<RichTextLabel>();
    label->alignment = TextAnchor::MIDDLE_LEFT;
    label->SetText("<link=https://example.com/a>web</link> <link=file:///etc/passwd>file</link>");
    o->AddComponent<UI::HyperLinkOpener>();
    const TextLayout& layout = label->Layout();
    // Seven is the count of letters in "web" and "file". Whether or not the space has a glyph,
    // index 1 falls in the first link and index 5 in the second.
    ASSERT_GE(layout.glyphs.size(), 7u);
    // Turns a glyph's centre into a screen point: its offset from the label rectangle's minimum
    // corner, added to where that corner lies on screen.
    auto screenOf = [&](const LaidGlyph& g) {
        const auto corners = label->Rect().WorldCorners();
        const Vec2 local = (g.min + g.max) * 0.5f;
        return Vec2{corners[0].x, corners[0].y} + local - label->Rect().Rect().Min();
    };
    Tap(screenOf(layout.glyphs[1]));
    Tap(screenOf(layout.glyphs[5]));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/a"});
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "A link that is not a web address is not opened"));
    // The opener refers to the local list, so it is taken away before the list is gone.
    DeviceBridges::SetUrlOpener(nullptr);
}

TEST_F(WidgetsTest, FlyToMovesAlongItsCurvesAndReleasesAtTheEnd) {
    SceneObject* target = scene->CreateObject("Target", canvas);
    target->SetLocalPosition({100, 200, 0});
    SceneObject* o = scene->CreateObject("Coin", canvas);
    o->SetActive(false);
    RectTransform* rt = Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    auto* move = o->AddComponent<UI::UIMoveToTarget>();
    move->target = Ref<SceneObject>(target);
    move->animDuration = 1;
    move->autoStart = false;
    move->destroyOnEnd = true;
    // Both axes get the same keys from 0 to 1, so the coin runs straight to (100, 200) and y is
    // twice x all the way.
    move->xCurve.AddKey(0, 0);
    move->xCurve.AddKey(1, 1);
    move->yCurve.AddKey(0, 0);
    move->yCurve.AddKey(1, 1);
    o->SetActive(true);
    // A handle that turns false once the object is destroyed; the plain pointer could not be
    // tested after that.
    Ref<SceneObject> alive(o);
    Step(1, 0.02);
    StepSeconds(0.5, 0.02);
    EXPECT_GT(rt->AnchoredPosition().x, 30);
    EXPECT_LT(rt->AnchoredPosition().x, 70);
    EXPECT_NEAR(rt->AnchoredPosition().y, rt->AnchoredPosition().x * 2, 1e-3f);
    // Brings the total to 1.12 s, past the duration of 1 s. The coin and its rectangle must not be
    // touched after this.
    StepSeconds(0.6, 0.02);
    EXPECT_FALSE(alive) << "no pool holds it: destroyed at the end";
}

TEST_F(WidgetsTest, AlignmentFollowsTheCameraAndIgnoresPointsBehindIt) {
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    SceneObject* holder = scene->CreateObject("Holder", canvas);
    Rect(holder, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    SceneObject* marker = scene->CreateObject("Marker", holder);
    // Starts away from the centre, so a position of 0 after the first call has to come from the
    // alignment.
    RectTransform* rt = Rect(marker, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {10, 10});
    UIUtils::AlignToWorldPosition({0, 0, 10}, *marker);
    EXPECT_NEAR(rt->AnchoredPosition().x, 0, 1e-3f) << "straight ahead is the centre";
    EXPECT_NEAR(rt->AnchoredPosition().y, 0, 1e-3f);
    UIUtils::AlignToWorldPosition({0, 0, -10}, *marker);
    EXPECT_NEAR(rt->AnchoredPosition().x, 0, 1e-3f) << "behind the camera: unchanged";
    UIUtils::AlignToWorldPosition({3, 0, 10}, *marker);
    EXPECT_GT(rt->AnchoredPosition().x, 0);
    // The marker is 10 wide, so its left corner plus 5 is its middle, which must lie where the
    // camera projects the point.
    EXPECT_NEAR(rt->WorldCorners()[0].x + 5, Camera::Main(*scene)->WorldToScreenPoint({3, 0, 10}).x, 0.5f);
}

} // namespace
} // namespace sb::testing
