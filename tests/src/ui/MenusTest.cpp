// The menu stack, the back button and the confirmation popup.
#include "engine/anim/AnimatorController.h"
#include "src/ui/UIConfirmPopup.h"
#include "src/ui/UIMenusController.h"
#include "src/ui/UITypes.h"
#include "tests/support/UiFixture.h"

#include <functional>

namespace sb::testing {
namespace {

// Exercises a menu controller by building three menus under one root, activating it and watching
// what each call does. The root stays inactive while a test sets flags and references; activating
// it runs the start-up hides. After that, calls and key presses are judged by three views of the
// same state: the recorded show and hide events, the controller's stack and the objects' active
// flags.
class MenusTest : public UiFixture {
protected:
    MenusTest() {
        RegisterGameUiTypes();
        // Built inactive so listeners are in place before the controller starts up.
        root = scene->CreateObject("Menus", canvas);
        root->SetActive(false);
        Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        main = AddMenu<UIMenu>("Main");
        shop = AddMenu<UIMenu>("Shop");
        popup = AddMenu<UIConfirmPopup>("Confirm");
        // The casts give the list one element type; the two menu classes differ, so the loop could
        // not deduce it otherwise.
        for (UI::UIMenuBase* m : {static_cast<UI::UIMenuBase*>(main), static_cast<UI::UIMenuBase*>(shop),
                                  static_cast<UI::UIMenuBase*>(popup)}) {
            // The listeners are on before the controller exists, so the hides it makes at start-up
            // are recorded too, as in "hide Main".
            m->onShow.AddListener([this](const std::string& n) { events.push_back("show " + n); });
            m->onHide.AddListener([this](const std::string& n) { events.push_back("hide " + n); });
        }
        controller = root->AddComponent<UI::UIMenusController>();
    }

    template <class T>
    T* AddMenu(const std::string& name) {
        SceneObject* o = scene->CreateObject(name, root);
        Rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        return o->AddComponent<T>();
    }
    // Activating the root raises the three start-up hides. They are cleared here so a test sees
    // only the events of its own calls; tests about start-up activate the root themselves.
    void Start() {
        root->SetActive(true);
        events.clear();
    }
    // Names run from the oldest entry to the newest, and a menu shown twice appears twice.
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (const auto& m : controller->PopupStack())
            out.push_back(m->Owner().Name());
        return out;
    }
    // The press and the release each get a frame of their own, so a second Back() is a new press
    // and not a key still held down.
    void Back() {
        Input::Get().KeyDown(Key::ESCAPE);
        Frame();
        Input::Get().KeyUp(Key::ESCAPE);
        Frame();
    }

    SceneObject* root = nullptr;
    UIMenu *main = nullptr, *shop = nullptr;
    UIConfirmPopup* popup = nullptr;
    UI::UIMenusController* controller = nullptr;
    std::vector<std::string> events;
};

using V = std::vector<std::string>;

// The hides come in the order the menus were created, and a menu that was never shown still raises
// its event.
TEST_F(MenusTest, StartUpHidesEveryMenuWithoutADefault) {
    root->SetActive(true);
    EXPECT_EQ(events, (V{"hide Main", "hide Shop", "hide Confirm"}));
    EXPECT_EQ(controller->AllSubMenus().size(), 3u);
    for (auto* m : {static_cast<UI::UIMenuBase*>(main), static_cast<UI::UIMenuBase*>(shop)}) {
        EXPECT_FALSE(m->Owner().ActiveSelf());
        EXPECT_EQ(m->MenuController(), controller);
    }
}

// The default menu is shown before the others are hidden and gets no hide event of its own, so
// listeners never see it flicker.
TEST_F(MenusTest, ADefaultMenuIsShownAndTheOthersHidden) {
    controller->defaultMenu = Ref<UI::UIMenuBase>(shop);
    root->SetActive(true);
    EXPECT_EQ(events, (V{"show Shop", "hide Main", "hide Confirm"}));
    EXPECT_EQ(Stack(), V{"Shop"});
    EXPECT_TRUE(shop->Owner().ActiveInHierarchy());
}

// The stack keeps one entry per Show(), but Hide() takes out every entry of that menu: Main, Shop,
// Main becomes just Shop.
TEST_F(MenusTest, ShowingTwiceStacksTwiceAndOneHideRemovesBoth) {
    Start();
    main->Show();
    shop->Show();
    main->Show();
    EXPECT_EQ(Stack(), (V{"Main", "Shop", "Main"}));
    main->Hide();
    EXPECT_EQ(Stack(), V{"Shop"});
    EXPECT_FALSE(main->Owner().ActiveSelf()) << "no animator: hidden within the call";
    main->Hide();
    EXPECT_EQ(events.back(), "hide Main") << "hiding a hidden menu raises its event again";
}

TEST_F(MenusTest, BackGoesFromTheNewestMenuDownToTheFirstThatTakesIt) {
    Start();
    Back(); // empty stack: nothing
    EXPECT_TRUE(events.empty());
    // With the stack Main, Shop the key is offered to Shop first. Its flag is false, so the key
    // passes down to Main, which hides and leaves Shop alone on the stack.
    main->hideOnBack = true;
    shop->hideOnBack = false;
    main->Show();
    shop->Show();
    Back();
    EXPECT_EQ(Stack(), V{"Shop"}) << "the shop keeps the back button to itself by passing it on";
    EXPECT_FALSE(main->Owner().ActiveSelf());

    // A confirmation on top cancels, and the menus below are not asked.
    main->Show();
    int confirmed = 0, cancelled = 0;
    // The popup takes the back key by cancelling, even with this flag off. Main lies right below
    // with hideOnBack still true, so it would have closed had the key been passed on; the stack
    // Shop, Main shows that it was not.
    popup->hideOnBack = false;
    popup->Show([&] { ++confirmed; }, [&] { ++cancelled; });
    Back();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    EXPECT_EQ(Stack(), (V{"Shop", "Main"}));
}

TEST_F(MenusTest, BackGoesToTheTopmostCanvasFirstAndIsUsedOnce) {
    // A second root of menus on a canvas drawn above (the debug panel's), created after the game's.
    SceneObject* above = MakeCanvas("Above", 10);
    // Switched off for the same reason as the fixture's root: the overlay and its flag are in
    // place before this controller starts.
    above->SetActive(false);
    auto* overlay = scene->CreateObject("Overlay", above)->AddComponent<UI::UIMenuBase>();
    overlay->hideOnBack = true;
    auto* aboveController = above->AddComponent<UI::UIMenusController>();
    above->SetActive(true);
    Start();
    // Both menus would take the key. Only then does Main staying open after the first press prove
    // that the press was used up by the canvas above.
    main->hideOnBack = true;
    main->Show();
    overlay->Show();
    Back();
    EXPECT_FALSE(overlay->Owner().ActiveSelf()) << "the canvas on top answers first";
    EXPECT_TRUE(main->Owner().ActiveSelf()) << "and the same press does not close the menu below";
    Back();
    EXPECT_FALSE(main->Owner().ActiveSelf()) << "with nothing open above, the game's menus get it";
    EXPECT_TRUE(aboveController->PopupStack().empty());
}

TEST_F(MenusTest, ThePopupsButtonsConfirmOrCancel) {
    SceneObject* box = &popup->Owner();
    Image* yes = Box(box, "Yes", {100, 100}, {100, 50});
    Image* no = Box(box, "No", {300, 100}, {100, 50});
    // The buttons are attached and assigned while the root is still inactive, ahead of the popup's
    // first waking.
    popup->confirmButton = Ref<Button>(yes->Owner().AddComponent<Button>());
    popup->cancelButton = Ref<Button>(no->Owner().AddComponent<Button>());
    Start(); // the popup wakes, hidden, when first shown
    std::vector<std::string> calls;
    popup->Show([&] { calls.push_back("yes"); }, [&] { calls.push_back("no"); });
    Tap({100, 100});
    EXPECT_EQ(calls, V{"yes"});
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    // The second Show() replaces both callbacks. Had the old cancel callback been kept, the tap on
    // No would have added "no" to the calls.
    popup->Show([&] { calls.push_back("yes"); }, nullptr);
    Tap({300, 100});
    EXPECT_EQ(calls, V{"yes"}) << "an empty cancel callback is fine";
    EXPECT_TRUE(Stack().empty());
}

TEST_F(MenusTest, AMenuWhoseAnimatorIsOffShowsAndHidesAtOnce) {
    auto controllerAsset = std::make_shared<AnimatorController>();
    for (const char* name : {"Show", "Hide"}) {
        AnimatorControllerParameter p;
        p.name = name;
        // The asset is put together by hand, so the hash has to be filled in next to the name.
        p.nameHash = Animator::StringToHash(name);
        controllerAsset->parameters.push_back(p);
    }
    // The animator sits on a child of the shop, so it can be switched off further down while the
    // shop itself is active.
    SceneObject* animated = scene->CreateObject("Anim", &shop->Owner());
    auto* animator = animated->AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(controllerAsset, "test");
    shop->animator = Ref<Animator>(animator);
    Start();
    shop->Show();
    // No frame runs in this test, so a trigger stays readable after the call that set it. That is
    // also how the later check can tell that Hide() takes back a Show trigger still pending.
    EXPECT_TRUE(animator->GetTrigger("Show"));
    shop->Hide();
    EXPECT_TRUE(shop->Owner().ActiveSelf()) << "the hide animation ends with DisableNow";
    EXPECT_TRUE(animator->GetTrigger("Hide"));
    EXPECT_FALSE(animator->GetTrigger("Show"));
    // Stands in for the end of the hide animation; without it the shop would stay active.
    shop->DisableNow();
    animated->SetActive(false);
    shop->Show();
    EXPECT_FALSE(animator->GetTrigger("Show"));
    shop->Hide();
    EXPECT_FALSE(shop->Owner().ActiveSelf()) << "an animator whose own object is off does not animate";
}

TEST_F(MenusTest, AMenuIsShownFromItsShowUntilItsHideEvenWhileItFadesOut) {
    // The shop hides through an animation (it stays active until DisableNow); the others at once.
    auto controllerAsset = std::make_shared<AnimatorController>();
    for (const char* name : {"Show", "Hide"}) {
        AnimatorControllerParameter p;
        p.name = name;
        p.nameHash = Animator::StringToHash(name);
        controllerAsset->parameters.push_back(p);
    }
    auto* animator = shop->Owner().AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(controllerAsset, "test");
    shop->animator = Ref<Animator>(animator);
    // One more menu with no controller to keep its stack: it goes by its own Show and Hide.
    auto* loose = scene->CreateObject("Loose", canvas)->AddComponent<UI::UIMenuBase>();
    loose->animator = Ref<Animator>(loose->Owner().AddComponent<Animator>());
    loose->animator->controller = AssetRef<AnimatorController>(controllerAsset, "test");
    Start();
    ASSERT_TRUE(shop->Owner().ActiveSelf()) << "hidden at start-up, still fading out";

    // One step with the answers IsShown() must give for the three menus after it.
    struct Case {
        const char* name;
        std::function<void()> act;
        bool main, shop, loose;
    };
    // The cases run in order and each builds on the state the last one left, so they cannot be
    // reordered or run alone. The final one sets the two kinds of menu apart: Main is active but
    // was not shown through its controller, so it is not shown, while the loose menu goes by its
    // active object and is.
    const Case cases[] = {
        {"after the start-up hide", [] {}, false, false, true},
        {"shown", [&] { main->Show(), shop->Show(), loose->Show(); }, true, true, true},
        {"shown twice", [&] { shop->Show(); }, true, true, true},
        {"hidden: the shop fades out", [&] { main->Hide(), shop->Hide(), loose->Hide(); }, false, false,
         false},
        {"the fade ended", [&] { shop->DisableNow(), loose->DisableNow(); }, false, false, false},
        {"shown again", [&] { shop->Show(), loose->Show(); }, false, true, true},
        {"switched off from outside",
         [&] { shop->Owner().SetActive(false), loose->Owner().SetActive(false); }, false, false, false},
        {"switched on from outside", [&] { main->Owner().SetActive(true), loose->Owner().SetActive(true); },
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(main->IsShown(), c.main);
        EXPECT_EQ(shop->IsShown(), c.shop);
        EXPECT_EQ(loose->IsShown(), c.loose);
    }
    EXPECT_TRUE(main->Owner().ActiveSelf()) << "active, yet never shown";
}

} // namespace
} // namespace sb::testing
