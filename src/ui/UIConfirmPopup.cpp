/*
 * Runs one of two stored callbacks when the player taps a button or goes back, then hides the
 * popup. An empty callback is skipped, so callers may leave either one out.
 */
#include "src/ui/UIConfirmPopup.h"

namespace sb {

void UIConfirmPopup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("confirmButton", confirmButton);
    r.Field("cancelButton", cancelButton);
}

void UIConfirmPopup::Awake() {
    if (Button* b = confirmButton.Get())
        b->onClick.AddListener([this] { OnConfirm(); });
    if (Button* b = cancelButton.Get())
        b->onClick.AddListener([this] { OnCancel(); });
}

void UIConfirmPopup::Show(std::function<void()> confirm, std::function<void()> cancel) {
    // Both are stored before the menu opens, so a tap cannot reach the previous caller's pair.
    OnConfirmCallback = std::move(confirm);
    OnCancelCallback = std::move(cancel);
    Show();
}

void UIConfirmPopup::OnConfirm() {
    // A copy: the callback may show this popup again with new callbacks.
    if (auto callback = OnConfirmCallback)
        callback();
    Hide();
}

void UIConfirmPopup::OnCancel() {
    if (auto callback = OnCancelCallback)
        callback();
    Hide();
}

bool UIConfirmPopup::OnBack() {
    OnCancel();
    return true;
}

} // namespace sb
