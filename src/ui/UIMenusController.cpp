/*
 * Gathers the menus below its object, opens the default one and passes back presses to the open
 * ones. Awake gives each menu its controller before showing or hiding any, so a menu that reports
 * to its controller already has one. PushPopup and PopPopup keep the stack that Back walks from
 * its end.
 */
#include "src/ui/UIMenusController.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sb::UI {

void UIMenusController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("defaultMenu", defaultMenu);
    r.State("popupStack", popupStack_);
}

void UIMenusController::Awake() {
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
    // Walks a copy, so a Hide that leads to a change of allSubMenus_ can't invalidate the loop.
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
    // Erases every entry for the menu, so one pushed twice leaves in a single call.
    std::erase_if(popupStack_, [&](const Ref<UIMenuBase>& m) { return m.Get() == menu; });
}

void UIMenusController::Update() {
    if (Input::Get().GetKeyUp(Key::ESCAPE))
        Back();
}

void UIMenusController::Back() {
    // A copy, so a menu may leave the stack while the walk goes on.
    const std::vector<Ref<UIMenuBase>> stack = popupStack_;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it && (*it)->OnBack())
            return;
}

} // namespace sb::UI
