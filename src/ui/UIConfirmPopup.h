#pragma once

#include "engine/ui/Selectable.h"
#include "src/ui/UIMenu.h"

#include <functional>

namespace sb {

// A yes-or-no question. The back button always cancels it, whatever hideOnBack says.
class UIConfirmPopup : public UIMenu {
    SB_OBJECT(UIConfirmPopup, UIMenu)
public:
    Ref<Button> confirmButton;
    Ref<Button> cancelButton;
    std::function<void()> OnConfirmCallback;
    std::function<void()> OnCancelCallback;

    void Reflect(Reflector& r) override;

    using UIMenu::Show;
    void Show(std::function<void()> confirm, std::function<void()> cancel);
    void OnConfirm();
    void OnCancel();
    bool OnBack() override;

protected:
    void Awake() override;
};

} // namespace sb
