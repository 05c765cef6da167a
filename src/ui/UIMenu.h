#pragma once

#include "src/ui/UIMenuBase.h"

namespace sb {

// Base of the game's own menus: the set-up hook the menu root calls once at start-up.
class UIMenu : public UI::UIMenuBase {
    SB_OBJECT(UIMenu, UI::UIMenuBase)
public:
    virtual void OnSetup() {}
};

} // namespace sb
