// The menus' motion as the game ships it: the fade and pop of Show and Hide from the authored animator
// controllers (Hide ending by switching the menu off within its clip), and buttons that squash and
// click under a finger.
#include "engine/anim/Animator.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/ui/Selectable.h"
#include "src/game/GameTypes.h"
#include "src/services/SceneService.h"
#include "src/ui/UIMenuBase.h"
#include "src/ui/UIMenusController.h"
#include "src/ui/UIPressFeedback.h"
#include "src/ui/UISoundPlayer.h"
#include "tests/support/UiFixture.h"

namespace sb::testing {
namespace {

constexpr double Frame60 = 1.0 / 60.0;
constexpr float HideClipLength = 0.12f; // templates/ui/anim/*_hide

class MenuMotionTest : public UiFixture {
protected:
    MenuMotionTest() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
    }

    // A menu as style.menu() builds it: a canvas group, the animator and the menu component.
    UI::UIMenuBase* MakeMenu(SceneObject* parent, const std::string& kind) {
        SceneObject* o = scene->CreateObject(kind, parent);
        Rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        o->AddComponent<CanvasGroup>();
        auto* animator = o->AddComponent<Animator>();
        animator->controller =
            content.LoadRef<AnimatorController>("templates/ui/anim/" + kind + "_controller");
        animator->unscaledTime = true;
        if (kind == "popup") {
            auto* sound = o->AddComponent<UI::UISoundPlayer>();
            sound->sound.clip = content.LoadRef<AudioClip>("audio/sfx/whoosh");
        }
        auto* menu = o->AddComponent<UI::UIMenuBase>();
        menu->animator = Ref<Animator>(animator);
        return menu;
    }
    float Alpha(UI::UIMenuBase* m) { return m->Owner().GetComponent<CanvasGroup>()->alpha; }
    bool Interactable(UI::UIMenuBase* m) { return m->Owner().GetComponent<CanvasGroup>()->interactable; }
    int SoundsUnder(SceneObject* root, const std::string& name) {
        int n = 0;
        for (const auto& c : root->Children())
            n += c->Name() == name;
        return n;
    }

    ContentDatabase content;
};

TEST_F(MenuMotionTest, ShowFadesInAndHideSwitchesTheMenuOffWithinItsClip) {
    for (const std::string kind : {"menu", "popup"}) {
        SCOPED_TRACE(kind);
        UI::UIMenuBase* menu = MakeMenu(canvas, kind);
        Step();
        for (int round = 0; round < 2; ++round) { // the second time from a menu that was switched off
            menu->Show();
            Step(2);
            EXPECT_GT(Alpha(menu), 0.0f);
            EXPECT_LT(Alpha(menu), 1.0f) << "fading in";
            EXPECT_NE(menu->Owner().LocalScale().x, 1.0f) << "settling";
            Step(30);
            EXPECT_EQ(Alpha(menu), 1.0f);
            EXPECT_FLOAT_EQ(menu->Owner().LocalScale().x, 1.0f);
            EXPECT_TRUE(Interactable(menu));

            menu->Hide();
            Step(2);
            EXPECT_TRUE(menu->Owner().ActiveSelf()) << "still fading out";
            EXPECT_LT(Alpha(menu), 1.0f);
            EXPECT_FALSE(Interactable(menu)) << "a hiding menu takes no more taps";
            Step(static_cast<int>(HideClipLength / Frame60)); // the clip's length, and a frame to spare
            EXPECT_FALSE(menu->Owner().ActiveSelf()) << "DisableNow ended the hide";
        }
        // Shown again half-way through its hide, it comes back instead of switching off.
        menu->Show();
        Step(30);
        menu->Hide();
        Step(3);
        menu->Show();
        Step(30);
        EXPECT_TRUE(menu->Owner().ActiveSelf());
        EXPECT_EQ(Alpha(menu), 1.0f);
        EXPECT_TRUE(Interactable(menu));
        menu->Owner().SetActive(false);
    }
    EXPECT_EQ(log.Messages(LogLevel::WARNING), std::vector<std::string>{});
}

TEST_F(MenuMotionTest, AHidingMenuTakesNoSecondTap) {
    UI::UIMenuBase* menu = MakeMenu(canvas, "popup");
    Image* image = Box(&menu->Owner(), "Buy", {270, 480}, {300, 100});
    auto* buy = image->Owner().AddComponent<Button>();
    int purchases = 0;
    buy->onClick.AddListener([&] {
        ++purchases;
        menu->Hide(); // the purchase closes the popup
    });
    Step();
    menu->Show();
    Step(30);
    Tap({270, 480});
    Tap({270, 480}); // the second tap of a double tap lands while the popup fades out
    Step(20);
    EXPECT_EQ(purchases, 1);
    EXPECT_FALSE(menu->Owner().ActiveSelf());
}

TEST_F(MenuMotionTest, PopupsWhooshAsTheyComeIn) {
    UI::UIMenuBase* popup = MakeMenu(canvas, "popup");
    Step();
    popup->Show();
    Step(2);
    EXPECT_EQ(SoundsUnder(canvas, "SFX_whoosh"), 1) << "played under the root, so it outlives the popup";
    popup->Hide();
    Step(6);
    EXPECT_EQ(SoundsUnder(canvas, "SFX_whoosh"), 1) << "no whoosh on the way out";
}

TEST_F(MenuMotionTest, MenusHiddenAsTheInterfaceIsBuiltAreOffAtOnce) {
    // The menus' controller hides every menu when it wakes, before the menus' own animators have.
    SceneObject* root = scene->CreateObject("Menus", canvas);
    root->SetActive(false);
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<UI::UIMenusController>();
    UI::UIMenuBase* a = MakeMenu(root, "menu");
    UI::UIMenuBase* b = MakeMenu(root, "popup");
    root->SetActive(true);
    Step();
    EXPECT_EQ(Alpha(a), 0.0f) << "not drawn even for one frame";
    EXPECT_EQ(Alpha(b), 0.0f);
    Step();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(b->Owner().ActiveSelf());
    EXPECT_EQ(SoundsUnder(canvas, "SFX_whoosh"), 0);
    // Switched on by other means than Show, a menu is drawn whole rather than left faded out.
    a->Owner().SetActive(true);
    Step();
    EXPECT_EQ(Alpha(a), 1.0f);
    EXPECT_TRUE(Interactable(a));
}

TEST_F(MenuMotionTest, TouchesPassThroughAHidingMenuToWhatIsBelow) {
    Image* below = Box(canvas, "Play", {270, 480}, {300, 100});
    auto* play = below->Owner().AddComponent<Button>();
    int plays = 0;
    play->onClick.AddListener([&] { ++plays; });
    UI::UIMenuBase* popup = MakeMenu(canvas, "popup");
    Box(&popup->Owner(), "Cover", {270, 480}, {540, 960});
    Step();
    popup->Show();
    Step(30);
    Tap({270, 480});
    EXPECT_EQ(plays, 0) << "the open popup covers the button";
    popup->Hide();
    Step(2);
    ASSERT_TRUE(popup->Owner().ActiveSelf()) << "still fading out";
    Tap({270, 480});
    EXPECT_EQ(plays, 1) << "a hiding popup is hidden to the finger";
    // Shown again, mid-hide or after, it covers the button again.
    popup->Show();
    Step(30);
    Tap({270, 480});
    popup->Hide();
    Step(30);
    ASSERT_FALSE(popup->Owner().ActiveSelf());
    popup->Owner().SetActive(true); // not through Show: as authored
    Step();
    Tap({270, 480});
    EXPECT_EQ(plays, 1);
}

TEST_F(MenuMotionTest, ATapOnTheFirstFrameReachesWhatMenusHiddenAtCreationCover) {
    Image* below = Box(canvas, "Play", {270, 480}, {300, 100});
    auto* play = below->Owner().AddComponent<Button>();
    int plays = 0;
    play->onClick.AddListener([&] { ++plays; });
    SceneObject* root = scene->CreateObject("Menus", canvas);
    root->SetActive(false);
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<UI::UIMenusController>();
    UI::UIMenuBase* confirm = MakeMenu(root, "popup");
    Box(&confirm->Owner(), "Cover", {270, 480}, {540, 960});
    root->SetActive(true);
    // Down on the very first frame, while the confirmation is still on its way out.
    Input::Get().PointerDown({270, 480});
    Step();
    ASSERT_TRUE(confirm->Owner().ActiveSelf());
    Input::Get().PointerUp({270, 480});
    Step();
    EXPECT_EQ(plays, 1);
}

TEST_F(MenuMotionTest, ButtonsSquashAndClickUnderAFingerAndSpringBack) {
    Image* image = Box(canvas, "Play", {270, 480}, {300, 100});
    auto* button = image->Owner().AddComponent<Button>();
    auto* feedback = image->Owner().AddComponent<UI::UIPressFeedback>();
    feedback->pressSound.clip = content.LoadRef<AudioClip>("audio/sfx/button_tap");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    Press({270, 480});
    EXPECT_FLOAT_EQ(image->Owner().LocalScale().x, feedback->pressedScale);
    EXPECT_EQ(SoundsUnder(canvas, "SFX_button_tap"), 1);
    Step(10);
    EXPECT_FLOAT_EQ(image->Owner().LocalScale().x, feedback->pressedScale) << "held down";
    Release({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(image->Owner().LocalScale().x, 1.0f) << "springing back, not jumping";
    Step(static_cast<int>(feedback->releaseTime / Frame60) + 1);
    EXPECT_FLOAT_EQ(image->Owner().LocalScale().x, 1.0f);

    // Down and up within one frame (a scripted tap) still shows the squash.
    Input::Get().PointerDown({270, 480}, 0);
    Input::Get().PointerUp({270, 480}, 0);
    Step();
    EXPECT_LT(image->Owner().LocalScale().x, 1.0f);
    EXPECT_EQ(clicks, 2);

    // A switched-off button gives no feedback, and one hidden mid-press comes back at rest.
    Step(20);
    button->SetInteractable(false);
    const int sounds = SoundsUnder(canvas, "SFX_button_tap");
    Press({270, 480});
    EXPECT_FLOAT_EQ(image->Owner().LocalScale().x, 1.0f);
    EXPECT_EQ(SoundsUnder(canvas, "SFX_button_tap"), sounds);
    Release({270, 480});
    button->SetInteractable(true);
    Press({270, 480});
    image->Owner().SetActive(false);
    image->Owner().SetActive(true);
    EXPECT_FLOAT_EQ(image->Owner().LocalScale().x, 1.0f);
}

} // namespace
} // namespace sb::testing
