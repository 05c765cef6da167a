#include "src/ui/UIDebugToggle.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/ComponentsUtils.h"
#include "engine/scene/SceneObject.h"

namespace sb::UI {

namespace {
// Takes as long for every wrong answer of a given length, so timing tells nothing about the password.
bool SameText(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}
} // namespace

void UIDebugToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("debugToggle", debugToggle);
    r.Field("nonLockedPanel", nonLockedPanel);
    r.Field("lockedPanel", lockedPanel);
    r.Field("passwordPanel", passwordPanel);
    r.Field("lockInEditor", lockInEditor);
    r.Field("tryOpenTapCount", tryOpenTapCount);
    r.Field("maxTryOpenDt", maxTryOpenDt);
    r.Field("holdUnlockButton", holdUnlockButton);
    r.Field("passInput", passInput);
    r.Field("passSumbitButton", passSumbitButton);
    r.Field("forceUnlockHideToggle", forceUnlockHideToggle);
    r.State("passwordLocked", passwordLocked_);
    r.State("lastTryOpenTime", lastTryOpenTime_);
    r.State("tryOpenCount", tryOpenCount_);
    r.State("isVisible", isVisible_);
}

std::string UIDebugToggle::Password() {
    return Preferences::Shared().GetString(PasswordKey, DefaultPassword);
}

void UIDebugToggle::Awake() {
    // There is no editor here: the gate always starts locked.
    passwordLocked_ = true;
    SetEnabled(false);
    if (CanvasGroup* group = debugToggle.Get())
        if (auto* button = group->GetComponent<Button>())
            button->onClick.AddListener([this] { ToggleClicked(); });
    if (Button* submit = passSumbitButton.Get())
        submit->onClick.AddListener([this] { SubmitPassword(); });
    if (UIHoldButton* hold = holdUnlockButton.Get())
        hold->onHold.AddListener([this] { Open(); });
}

void UIDebugToggle::SetEnabled(bool e) {
    if (SceneObject* p = lockedPanel.Get())
        p->SetActive(e && !passwordLocked_);
    if (SceneObject* p = passwordPanel.Get())
        p->SetActive(e && passwordLocked_);
    if (SceneObject* p = nonLockedPanel.Get())
        p->SetActive(e);
    if (CanvasGroup* group = debugToggle.Get())
        group->SetAlpha(e ? 1.0f : (passwordLocked_ ? 0.0f : (forceUnlockHideToggle ? 0.0f : 1.0f)));
    isVisible_ = e;
}

void UIDebugToggle::Open() {
    SetEnabled(true);
}

void UIDebugToggle::ToggleClicked() {
    if (isVisible_) {
        SetEnabled(false);
        return;
    }
    if (!passwordLocked_) {
        Open();
        return;
    }
    const float now = Now();
    tryOpenCount_ = now - lastTryOpenTime_ > maxTryOpenDt ? 1 : tryOpenCount_ + 1;
    lastTryOpenTime_ = now;
    if (tryOpenCount_ >= tryOpenTapCount) {
        tryOpenCount_ = 0;
        Open();
    }
}

void UIDebugToggle::SubmitPassword() {
    InputField* input = passInput.Get();
    if (!input)
        return;
    const bool right = SameText(input->Text(), Password());
    // A refused attempt does not stay on screen for the next one to be typed after it.
    input->SetText("");
    if (!right)
        return;
    passwordLocked_ = false;
    Open();
}

void UIToggleOffGraphic::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("offGraphic", offGraphic);
}

void UIToggleOffGraphic::Awake() {
    if (!ComponentsUtils::GetRequiredComponent(*this, toggle_))
        return;
    handle_ = toggle_->onValueChanged.AddListener([this](bool on) { Refresh(on); });
    Refresh(toggle_->IsOn());
}

void UIToggleOffGraphic::OnDestroy() {
    if (Toggle* t = toggle_.Get())
        t->onValueChanged.RemoveListener(handle_);
}

void UIToggleOffGraphic::Refresh(bool isOn) {
    if (Graphic* g = offGraphic.Get())
        g->SetEnabled(!isOn);
}

} // namespace sb::UI
