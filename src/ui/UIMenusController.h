#pragma once

#include "engine/scene/Component.h"
#include "src/ui/UIMenuBase.h"

#include <cstdint>
#include <vector>

namespace sb::UI {

// Finds every menu below it, keeps the stack of open ones (oldest first) and hands the back button
// (Escape) to them from the newest down until one takes it.
class UIMenusController : public Component {
    SB_OBJECT(UIMenusController, Component)
public:
    Ref<UIMenuBase> defaultMenu;

    void Reflect(Reflector& r) override;

    const std::vector<Ref<UIMenuBase>>& AllSubMenus() const { return allSubMenus_; }
    void SetAllSubMenus(std::vector<Ref<UIMenuBase>> menus) { allSubMenus_ = std::move(menus); }
    const std::vector<Ref<UIMenuBase>>& PopupStack() const { return popupStack_; }

    void InitSubMenus();
    virtual void InitSubMenu(UIMenuBase& menu);
    void HideAll();
    void HideAllExcept(UIMenuBase* menu);
    void PushPopup(UIMenuBase* menu);
    void PopPopup(UIMenuBase* menu);
    bool IsOnStack(const UIMenuBase* menu) const;
    // What the back button does; Update calls it when Escape is released.
    void Back();
    // The same, saying whether one of this controller's menus took the press.
    bool TakeBack();

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Ref<UIMenuBase>> allSubMenus_;
    std::vector<Ref<UIMenuBase>> popupStack_;
    std::int64_t backFrame_ = -1; // the frame whose back press was last passed on
};

} // namespace sb::UI
