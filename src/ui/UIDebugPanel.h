#pragma once

#include "src/ui/UIDebugToggle.h"
#include "src/ui/UIMenuBase.h"

namespace sb::UI {

// The debug toggle's panel as a menu: on its controller's stack while the toggle shows it, so the back
// button closes it once the menus opened above it are closed, and shown and hidden through the toggle,
// which then knows whether it is open.
class UIDebugPanel : public UIMenuBase {
    SB_OBJECT(UIDebugPanel, UIMenuBase)
public:
    Ref<UIDebugToggle> debugToggle;

    void Reflect(Reflector& r) override;

    void Show() override;
    void Hide() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sb::UI
