#pragma once

#include "src/ui/UIMenuBase.h"

namespace sb {

class AppController;

// Base of the game's own menus: the application controller they read and act through, handed to
// them by the menu root at start-up, which then calls their set-up hook.
class UIMenu : public UI::UIMenuBase {
    SB_OBJECT(UIMenu, UI::UIMenuBase)
public:
    Ref<AppController> appController;

    void Reflect(Reflector& r) override;

    void Setup(AppController* controller);
    virtual void OnSetup() {}
};

} // namespace sb
