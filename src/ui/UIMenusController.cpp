/*
 * Keeps a stack of open menus and routes Escape through it. Awake gives the menus found below this
 * object a pointer back to it, and from then on their own Show and Hide call PushPopup and
 * PopPopup. On Escape, one controller's Update acts for all the controllers found in the scene: it
 * marks the frame on each, then tries TakeBack in canvas order until a menu accepts.
 */
#include "src/ui/UIMenusController.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace sb::UI {

void UIMenusController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("defaultMenu", defaultMenu);
    r.State("popupStack", popupStack_);
}

void UIMenusController::Awake() {
    // Has to come first: Show reaches PushPopup through the pointer set here, so a default menu
    // shown earlier would be missing from the stack.
    InitSubMenus();
    if (UIMenuBase* menu = defaultMenu.Get()) {
        menu->Show();
        HideAllExcept(menu);
    } else {
        HideAll();
    }
}

void UIMenusController::InitSubMenus() {
    allSubMenus_.clear();
    for (UIMenuBase* menu : Owner().GetComponentsInChildren<UIMenuBase>(true))
        allSubMenus_.push_back(Ref<UIMenuBase>(menu));
    for (const Ref<UIMenuBase>& menu : allSubMenus_)
        if (menu)
            InitSubMenu(*menu);
}

void UIMenusController::InitSubMenu(UIMenuBase& menu) {
    menu.SetMenuController(this);
}

void UIMenusController::HideAll() {
    HideAllExcept(nullptr);
}

void UIMenusController::HideAllExcept(UIMenuBase* except) {
    // Hide is virtual and raises onHide, so a handler could change allSubMenus_ during the loop;
    // the copy keeps the iteration valid.
    const std::vector<Ref<UIMenuBase>> menus = allSubMenus_;
    for (const Ref<UIMenuBase>& menu : menus)
        if (menu && menu.Get() != except)
            menu->Hide();
}

void UIMenusController::PushPopup(UIMenuBase* menu) {
    if (menu)
        popupStack_.push_back(Ref<UIMenuBase>(menu));
}

void UIMenusController::PopPopup(UIMenuBase* menu) {
    // PushPopup doesn't look for duplicates, so a menu shown twice has two entries. Both go here:
    // [A, B, A] becomes [B] when A hides.
    std::erase_if(popupStack_, [&](const Ref<UIMenuBase>& m) { return m.Get() == menu; });
}

bool UIMenusController::IsOnStack(const UIMenuBase* menu) const {
    return std::any_of(popupStack_.begin(), popupStack_.end(),
                       [&](const Ref<UIMenuBase>& m) { return m.Get() == menu; });
}

namespace {
std::int32_t SortingOrder(const Component& c) {
    const Canvas* canvas = c.Owner().GetComponentInParent<Canvas>(true);
    return canvas ? canvas->sortingOrder : 0;
}
} // namespace

void UIMenusController::Update() {
    if (!Input::Get().GetKeyUp(Key::ESCAPE))
        return;
    const std::int64_t frame = Time().FrameCount();
    if (backFrame_ == frame)
        return; // the scene's first controller this frame has passed the press on already
    // With menus on more than one canvas (the debug panel's above the game's), the press goes to the
    // topmost canvas first and is used once.
    std::vector<UIMenusController*> controllers = GetScene()->FindComponents<UIMenusController>();
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](const auto* a, const auto* b) { return SortingOrder(*a) > SortingOrder(*b); });
    std::vector<Ref<UIMenusController>> order;
    for (UIMenusController* c : controllers) {
        // Marked on each controller before a menu is asked, disabled ones included, so a later
        // Update in this frame returns early. The refs in order cover a controller destroyed by an
        // earlier one's menus.
        c->backFrame_ = frame;
        order.emplace_back(c);
    }
    for (const Ref<UIMenusController>& c : order)
        if (c && c->IsActiveAndEnabled() && c->TakeBack())
            return;
}

void UIMenusController::Back() {
    TakeBack();
}

bool UIMenusController::TakeBack() {
    // A copy, so a menu may leave the stack while the walk goes on.
    const std::vector<Ref<UIMenuBase>> stack = popupStack_;
    // A menu that refuses is passed over, not a barrier: with [main, popup] and hideOnBack off on
    // popup, main is asked next.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it && (*it)->OnBack())
            return true;
    return false;
}

} // namespace sb::UI
