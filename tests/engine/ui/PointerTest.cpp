// Raycasts through overlapping graphics, canvases, groups and masks; pointer events to the nearest handler.
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/UiFixture.h"

#include <functional>
#include <vector>

namespace sb::testing {
namespace {

using PointerTest = UiFixture;

// Reduces the hit list to names in the order RaycastObjects gives, topmost first. One comparison
// then checks which objects were hit and in what order, and an extra hit fails it just as a
// missing one does.
std::vector<std::string> Names(CanvasSystem& system, Vec2 p) {
    std::vector<std::string> out;
    for (SceneObject* o : system.RaycastObjects(p))
        out.push_back(o->Name());
    return out;
}

TEST_F(PointerTest, RaycastFindsGraphicsTopmostFirst) {
    // Positions are box centres measured from the parent's lower left corner. Back spans 50 to 350
    // on both axes and Front 200 to 300. Badge, placed at (10, 10) inside Front, ends up at 200 to
    // 220, which is why (210, 210) hits it.
    Box(canvas, "Back", {200, 200}, {300, 300});
    Image* front = Box(canvas, "Front", {250, 250}, {100, 100});
    Box(&front->Owner(), "Badge", {10, 10}, {20, 20});
    // Spans 225 to 275 and is added after Front, so at (250, 250) it would be listed ahead of
    // Front if raycastTarget were ignored.
    Box(canvas, "Ghost", {250, 250}, {50, 50})->raycastTarget = false;
    SceneObject* top = MakeCanvas("Overlay", 5);
    Box(top, "Popup", {250, 250}, {10, 10});

    using V = std::vector<std::string>;
    EXPECT_EQ(Names(System(), {250, 250}), (V{"Popup", "Front", "Back"})) << "higher sorting order on top";
    EXPECT_EQ(Names(System(), {210, 210}), (V{"Badge", "Front", "Back"})) << "children draw over parents";
    EXPECT_EQ(Names(System(), {100, 100}), (V{"Back"}));
    EXPECT_TRUE(Names(System(), {500, 900}).empty());
}

TEST_F(PointerTest, CanvasGroupsAndMasksLimitWhatTheRayHits) {
    // Panel spans 100 to 300, so Inside lands on 175 to 225 and Inner, added further down, on 115
    // to 125. The point (120, 120) is in Panel and Inner but not in Inside.
    Image* panel = Box(canvas, "Panel", {200, 200}, {200, 200});
    auto* group = panel->Owner().AddComponent<CanvasGroup>();
    Box(&panel->Owner(), "Inside", {100, 100}, {50, 50});
    // Viewport spans 350 to 450 on both axes and Content runs from 400 to 600 in y. At y 440 the
    // point is in both; at y 480 it is in Content alone, and the mask has to reject it.
    Image* masked = Box(canvas, "Viewport", {400, 400}, {100, 100});
    masked->Owner().AddComponent<Mask>();
    Box(&masked->Owner(), "Content", {50, 150}, {100, 200}); // reaches above the viewport
    // The same check sideways for RectMask: RectView ends at x 450 while Row runs from 400 to 600,
    // so x 430 is in both and x 470 only in the part of Row that is cut off.
    Image* clipped = Box(canvas, "RectView", {400, 700}, {100, 100});
    clipped->Owner().AddComponent<RectMask>();
    Box(&clipped->Owner(), "Row", {150, 50}, {200, 20}); // reaches right of it

    using V = std::vector<std::string>;
    EXPECT_EQ(Names(System(), {200, 200}), (V{"Inside", "Panel"}));
    group->blocksRaycasts = false;
    EXPECT_TRUE(Names(System(), {200, 200}).empty()) << "a group that does not block lets the ray through";
    // The panel's group still lets rays through, so Panel stays out of the result. Only the object
    // whose own group stops listening to its parents is hit.
    auto* inner = Box(&panel->Owner(), "Inner", {20, 20}, {10, 10})->Owner().AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_EQ(Names(System(), {120, 120}), (V{"Inner"})) << "a group ignoring its parents blocks again";

    EXPECT_EQ(Names(System(), {400, 440}), (V{"Content", "Viewport"}));
    EXPECT_TRUE(Names(System(), {400, 480}).empty()) << "content outside the mask is not hit";
    EXPECT_EQ(Names(System(), {430, 700}), (V{"Row", "RectView"}));
    EXPECT_TRUE(Names(System(), {470, 700}).empty());
}

TEST_F(PointerTest, ButtonsClickOnlyWhenPressAndReleaseMeet) {
    Image* image = Box(canvas, "Play", {270, 480}, {200, 80});
    auto* button = image->Owner().AddComponent<Button>();
    // Centred on the button and a raycast target, so it is the topmost hit at (270, 480). It has
    // no handler of its own, and the press must climb to its parent to find the Button.
    Box(&image->Owner(), "Label", {100, 40}, {150, 40})->raycastTarget = true; // a label over the button
    Box(canvas, "Elsewhere", {270, 100}, {100, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Tap({270, 480});
    EXPECT_EQ(clicks, 1) << "a press on the label reaches the button above it";
    Press({270, 480});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->Tint(), button->pressedColor);
    // (270, 100) is on Elsewhere, which spans 220 to 320 in x and 50 to 150 in y. The press ends
    // over another object, so the click is dropped, yet the button must still leave its pressed
    // state and tint.
    Release({270, 100});
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
    EXPECT_EQ(image->Tint(), button->normalColor);
    Press({250, 480});
    Move({262, 480}); // moves past the drag threshold, but nothing drags here
    Release({262, 480});
    EXPECT_EQ(clicks, 2);
    // The tap is still aimed at the button, so an unchanged count shows that the control itself
    // refuses it.
    button->SetInteractable(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->Tint(), button->disabledColor);
    button->SetInteractable(true);
    // The button's own flag is true again here, so the refusal comes from the group alone: both
    // have to allow interaction. The group sits on the button's own object, which it governs too.
    image->Owner().AddComponent<CanvasGroup>()->interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 2) << "a group that is not interactable disables the controls below";
    // Down and up within one frame still click.
    image->Owner().GetComponent<CanvasGroup>()->interactable = true;
    // Both events are queued before the single Frame(), so the press and the release have to be
    // handled in order within it. Looking only at the pointer's state at the end of the frame
    // would miss the click.
    Input::Get().PointerDown({270, 480});
    Input::Get().PointerUp({270, 480});
    Frame();
    EXPECT_EQ(clicks, 3);
}

// A control's tint follows whatever decides its interactivity, changed in any order between frames:
// its groups' fields written directly, groups added, removed, switched off, and the control moved.
TEST_F(PointerTest, ATintFollowsTheGroupsAboveHoweverTheyChange) {
    SceneObject* panel = &Box(canvas, "Panel", {270, 480}, {400, 400})->Owner();
    SceneObject* inner = &Box(panel, "Inner", {200, 200}, {300, 300})->Owner();
    Image* image = Box(inner, "Play", {150, 150}, {200, 80});
    auto* button = image->Owner().AddComponent<Button>();
    // Directly under the canvas with no group above it, so a control moved here is interactable
    // whatever the panel's group says.
    SceneObject* elsewhere = &Box(canvas, "Elsewhere", {100, 100}, {50, 50})->Owner();
    // Settles the tint before any group exists. The first step then has to change a tint already
    // in place, not one worked out when the button was created.
    Frame();
    auto* outer = panel->AddComponent<CanvasGroup>();
    // Assigned while the steps run, not when the table is built. The lambdas capture it by
    // reference, so later steps see the group; after the step that destroys it, no step uses the
    // pointer.
    CanvasGroup* near = nullptr;
    // The steps are cumulative: each starts from the state left by those before it, so they cannot
    // be reordered or run alone. The flag is the interactivity expected after the change and one
    // frame.
    const struct {
        const char* what;
        std::function<void()> change;
        bool interactable;
    } steps[] = {
        {"a group added above, off", [&] { outer->interactable = false; }, false},
        {"its field written back", [&] { outer->interactable = true; }, true},
        {"written off again", [&] { outer->interactable = false; }, false},
        {"the group switched off", [&] { outer->SetEnabled(false); }, true},
        {"and on", [&] { outer->SetEnabled(true); }, false},
        {"a nearer group that ignores those above",
         [&] {
             near = inner->AddComponent<CanvasGroup>();
             near->ignoreParentGroups = true;
         },
         true},
        {"it stops ignoring them", [&] { near->ignoreParentGroups = false; }, false},
        {"it ignores them again", [&] { near->ignoreParentGroups = true; }, true},
        {"the nearer group removed", [&] { DestroyImmediate(near); }, false},
        {"the control moved out from under them", [&] { image->Owner().SetParent(elsewhere, false); }, true},
        {"and back", [&] { image->Owner().SetParent(inner, false); }, false},
        {"the outer group destroyed at the frame's end: still there for this one", [&] { Destroy(outer); },
         false},
        {"gone by the next one", [] {}, true},
    };
    for (const auto& step : steps) {
        step.change();
        // One frame is all a change gets to reach the tint. The last step changes nothing and only
        // runs this frame, because Destroy() in the step before it takes effect at the end of that
        // step's frame.
        Frame();
        EXPECT_EQ(image->Tint(), step.interactable ? button->normalColor : button->disabledColor)
            << step.what;
    }
}

TEST_F(PointerTest, AClickMayDestroyWhatWasTapped) {
    Image* image = Box(canvas, "Close", {270, 480}, {200, 80});
    auto* button = image->Owner().AddComponent<Button>();
    Box(&image->Owner(), "Label", {100, 40}, {150, 40});
    SceneObject* owner = &image->Owner();
    int clicks = 0;
    // Destroys the button, its label and the object holding this listener's event while that event
    // is being raised. Whatever runs after the listener returns must not touch them.
    button->onClick.AddListener([&] {
        ++clicks;
        DestroyImmediate(owner);
    });
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(System().RaycastObjects({270, 480}).empty());
    // Nothing is left under the pointer, and no press or target remembered from the first tap may
    // lead back to the destroyed button.
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DraggingScrollsInsteadOfClicking) {
    Image* view = Box(canvas, "List", {270, 480}, {300, 300});
    view->Owner().AddComponent<RectMask>();
    auto* scroll = view->Owner().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without inertia and with clamping, the content stays exactly where the drag left it, so the
    // positions below can be worked out by hand.
    scroll->inertia = false;
    scroll->movementType = MovementType::CLAMPED;
    SceneObject* content = scene->CreateObject("Content", &view->Owner());
    // Hangs from the view's top edge, stretched to its width and 900 high. The view is 300 high,
    // so the travel is 900 - 300 = 600, from 0 at the top to 600 at the bottom.
    RectTransform* crt = Rect(content, {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
    scroll->content = Ref<RectTransform>(crt);
    auto* item = Box(&*content, "Item", {150, 850}, {300, 80})->Owner().AddComponent<Button>();
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    // The item sits 50 below the content's top: at y 580 on screen.
    Press({270, 580});
    // Passes the drag threshold, and the drag is measured from here: 700 - 600 = 100. Measured
    // from the press at 580 it would be 120. The press began on the item's button, but once the
    // drag starts the release no longer clicks it.
    Move({270, 600});
    Move({270, 700});
    Release({270, 700});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(crt->AnchoredPosition().y, 100, 1e-3f) << "the content follows from where the drag began";
    // Clamped: never past the bottom of the content.
    Press({270, 400});
    Move({270, 420});
    // Asks for 1500 - 420 = 1080 on top of the 100 already scrolled, far past the travel of 600.
    Move({270, 1500});
    Release({270, 1500});
    EXPECT_NEAR(crt->AnchoredPosition().y, 600, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-3f);
    // Normalized y runs against the anchored position: 1 is the top, at offset 0, and 0 is the
    // bottom, at offset 600.
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(crt->AnchoredPosition().y, 0, 1e-3f);
    // The item's centre is 50 below the content's top and the view's centre 150 below its own, so
    // centring would need 50 - 150 = -100, which is clamped to 0.
    scroll->ScrollToChild(*item->Owner().GetComponent<RectTransform>());
    EXPECT_NEAR(crt->AnchoredPosition().y, 0, 1e-3f) << "the first item cannot be centred past the top edge";
    Image* middle = Box(content, "Middle", {150, 450}, {300, 80});
    // Middle's centre is 450 below the content's top, so centring needs 450 - 150 = 300, well
    // inside the travel. Its lower edge plus half its height of 80 is then 480, the view's centre.
    scroll->ScrollToChild(middle->Rect());
    EXPECT_NEAR(crt->AnchoredPosition().y, 300, 1e-3f) << "a child in the middle is centred in the view";
    EXPECT_NEAR(middle->Rect().WorldCorners()[0].y + 40, 480, 1e-3f);
}

TEST_F(PointerTest, ElasticContentSpringsBackAndInertiaCarriesAFlick) {
    Image* view = Box(canvas, "List", {270, 480}, {300, 300});
    // Inertia and movement type keep their defaults here, and both the spring and the flick below
    // depend on them.
    auto* scroll = view->Owner().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    SceneObject* content = scene->CreateObject("Content", &view->Owner());
    RectTransform* crt = Rect(content, {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
    scroll->content = Ref<RectTransform>(crt);
    Press({270, 500});
    Move({270, 480});
    Move({270, 300}); // pulls the content down past its top edge
    EXPECT_LT(crt->AnchoredPosition().y, 0);
    EXPECT_GT(crt->AnchoredPosition().y, -200) << "past the edge it follows less than the finger";
    Release({270, 300});
    StepSeconds(2);
    EXPECT_NEAR(crt->AnchoredPosition().y, 0, 0.5f);
    // A quick upward flick keeps going after release, then slows to a stop inside the travel.
    Press({270, 400});
    // Several even moves instead of one jump give the scroller a run of steps to take its speed
    // from. The release is at the last point, so it adds no movement of its own.
    for (int i = 1; i <= 5; ++i)
        Move({270, 400 + 20.0f * i});
    Release({270, 500});
    const float atRelease = crt->AnchoredPosition().y;
    StepSeconds(0.2);
    EXPECT_GT(crt->AnchoredPosition().y, atRelease);
    StepSeconds(5);
    // The travel is again 900 - 300 = 600, with half a unit of slack for the spring.
    EXPECT_LE(crt->AnchoredPosition().y, 600.5f);
    // An exact comparison: the slowdown has to end in a true zero, not in an ever smaller
    // remainder.
    EXPECT_EQ(scroll->Velocity(), Vec2(0, 0));
}

TEST_F(PointerTest, TogglesInAGroupAreExclusive) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Centres at x 100, 250 and 400, each 100 wide, so the boxes do not touch and the tap at
        // 400 reaches only the third toggle.
        Image* g = Box(canvas, "T" + std::to_string(i), {100.0f + 150 * i, 100}, {100, 100});
        SceneObject* mark = scene->CreateObject("Mark", &g->Owner());
        Rect(mark, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Image* check = mark->AddComponent<Image>();
        check->raycastTarget = false;
        auto* t = g->Owner().AddComponent<Toggle>();
        t->group = Ref<ToggleGroup>(group);
        t->graphic = Ref<Graphic>(check);
        // The group is assigned after the component was added, so the toggle is switched off and
        // on again to be enabled with its group already known.
        t->SetEnabled(false);
        t->SetEnabled(true); // joins the group
        toggles.push_back(t);
    }
    Tap({100, 100});
    EXPECT_TRUE(toggles[0]->IsOn());
    Tap({400, 100});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(toggles[2]->graphic->Enabled());
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    // A second tap on a toggle that is on would normally turn it off, which would leave the group
    // with none chosen.
    Tap({400, 100});
    EXPECT_TRUE(toggles[2]->IsOn()) << "the chosen one of a group stays on";
}

TEST_F(PointerTest, TextFieldsTakeTypedTextWhileFocused) {
    Image* box = Box(canvas, "Name", {270, 480}, {300, 60});
    SceneObject* text = scene->CreateObject("Text", &box->Owner());
    Rect(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = text->AddComponent<TextLabel>();
    auto* field = box->Owner().AddComponent<InputField>();
    field->textComponent = Ref<TextLabel>(label);
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    // Typed before the field has focus, so it must be dropped, not held back: after the tap the
    // text is only what is typed from then on.
    Input::Get().TypeText("ignored");
    Frame();
    EXPECT_EQ(field->Text(), "") << "not focused";
    Tap({270, 480});
    EXPECT_TRUE(field->IsFocused());
    // The newline neither enters the text nor ends the edit. Had it ended it, the list checked at
    // the end would hold a second entry.
    Input::Get().TypeText("çaé\n");
    Frame();
    EXPECT_EQ(field->Text(), "çaé");
    Input::Get().KeyDown(Key::BACKSPACE);
    Frame();
    Input::Get().KeyUp(Key::BACKSPACE);
    EXPECT_EQ(field->Text(), "ça") << "backspace removes a whole character";
    // Two characters are already there, so the limit of five leaves room for b, c and d, while e
    // and f are dropped. The result is six bytes long, because ç takes two in UTF-8.
    Input::Get().TypeText("bcdef");
    Frame();
    EXPECT_EQ(field->Text(), "çabcd") << "five characters, not five bytes";
    EXPECT_EQ(label->Text(), "çabcd");
    // Outside the box, which spans 450 to 510 in y. Losing focus is what raises onEndEdit, once,
    // with the final text.
    Tap({270, 100}); // elsewhere
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"çabcd"});
}

TEST_F(PointerTest, AMaskedFieldShowsOneBulletPerCharacterAndKeepsTheText) {
    Image* box = Box(canvas, "Secret", {270, 480}, {300, 60});
    auto* label = scene->CreateObject("Text", &box->Owner())->AddComponent<TextLabel>();
    auto* field = box->Owner().AddComponent<InputField>();
    field->textComponent = Ref<TextLabel>(label);
    field->masked = true;
    // Set directly, with no frame in between, so SetText itself has to refresh the label. The text
    // is four bytes but three characters, hence three bullets.
    field->SetText("ça1");
    EXPECT_EQ(field->Text(), "ça1");
    EXPECT_EQ(label->Text(), "\u2022\u2022\u2022") << "a character each, whatever its bytes";
    // Clearing must remove the bullets too, not leave the last ones showing.
    field->SetText("");
    EXPECT_EQ(label->Text(), "");
}

} // namespace
} // namespace sb::testing
