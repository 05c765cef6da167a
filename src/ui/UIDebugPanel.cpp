#include "src/ui/UIDebugPanel.h"

#include "engine/scene/SceneObject.h"
#include "src/ui/UIMenusController.h"

#include <algorithm>

namespace sb::UI {

void UIDebugPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("debugToggle", debugToggle);
}

void UIDebugPanel::Show() {
    UIDebugToggle* toggle = debugToggle.Get();
    if (!toggle) {
        UIMenuBase::Show();
        return;
    }
    if (!toggle->IsVisible())
        toggle->SetEnabled(true); // activates this panel, which joins the stack
    onShow.Invoke(Owner().Name());
}

void UIDebugPanel::Hide() {
    UIDebugToggle* toggle = debugToggle.Get();
    if (!toggle || !toggle->IsVisible()) {
        UIMenuBase::Hide();
        return;
    }
    onHide.Invoke(Owner().Name());
    toggle->SetEnabled(false);
    if (UIMenusController* controller = MenuController())
        controller->PopPopup(this);
}

void UIDebugPanel::OnEnable() {
    Super::OnEnable();
    UIMenusController* controller = MenuController();
    if (!controller)
        return;
    const auto& stack = controller->PopupStack();
    if (std::none_of(stack.begin(), stack.end(),
                     [this](const Ref<UIMenuBase>& m) { return m.Get() == this; }))
        controller->PushPopup(this);
}

void UIDebugPanel::OnDisable() {
    if (UIMenusController* controller = MenuController()) {
        controller->PopPopup(this);
        // The panel's other menus (its sub-panels, the result list) open only over it: closed from the
        // corner, it takes them along rather than leave them over the game.
        if (controller->Owner().ActiveInHierarchy())
            for (const Ref<UIMenuBase>& menu : controller->AllSubMenus())
                if (menu && menu.Get() != this && menu->Owner().ActiveSelf())
                    menu->Hide();
    }
    Super::OnDisable();
}

} // namespace sb::UI
