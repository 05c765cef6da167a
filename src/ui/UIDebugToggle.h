#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UIHoldButton.h"

#include <string>

namespace sb::UI {

// The hidden gate of the debug panel: a few quick taps on an invisible toggle (or a long press) open it,
// behind a password until unlocked. The password is a setting (the stored preference
// "debug_panel_password", with a default), never a field: it shows in no dump and goes to no log.
// After a few wrong answers each new try waits longer (on the scene's real-time clock), so the
// password cannot be found by trying every word; a try inside the wait is refused unchecked.
class UIDebugToggle : public Component {
    SB_OBJECT(UIDebugToggle, Component)
public:
    static constexpr const char* PasswordKey = "debug_panel_password";
    static constexpr const char* DefaultPassword = "quay";
    // Wrong answers allowed without a wait; then the wait starts at the first delay and doubles with
    // every further wrong answer, up to the longest.
    static constexpr int FreePasswordTries = 3;
    static constexpr double FirstPasswordDelay = 1.0;
    static constexpr double LongestPasswordDelay = 300.0;
    // The locale key of the wait shown in the password field ("{0}": whole seconds left).
    static constexpr const char* WaitKey = "debug_password_wait";

    Ref<CanvasGroup> debugToggle;
    Ref<SceneObject> nonLockedPanel;
    Ref<SceneObject> lockedPanel;
    Ref<SceneObject> passwordPanel;
    bool lockInEditor = false;
    std::int32_t tryOpenTapCount = 4;
    float maxTryOpenDt = 0.25f;
    Ref<UIHoldButton> holdUnlockButton;
    Ref<InputField> passInput;
    Ref<Button> passSumbitButton;
    bool forceUnlockHideToggle = false;
    // Where the wait before the next try shows (the password field's placeholder); optional.
    Ref<UI::TextWrapper> passWaitText;

    void Reflect(Reflector& r) override;

    void ToggleClicked();
    void SubmitPassword();
    void SetEnabled(bool enabled);
    bool PasswordLocked() const { return passwordLocked_; }
    bool IsVisible() const { return isVisible_; }
    // Seconds before a password is checked again; 0 when a try would be checked now.
    double PasswordWait() const;

    // The configured password: the stored preference, else the default.
    static std::string Password();

protected:
    void Awake() override;
    void Update() override;

private:
    void Open();
    float Now() const { return static_cast<float>(Time().UnscaledTime()); }
    double RealNow() const;
    void ShowWait();

    bool passwordLocked_ = true;
    float lastTryOpenTime_ = -1e9f;
    std::int32_t tryOpenCount_ = 0;
    bool isVisible_ = false;
    std::int32_t failedPasswordTries_ = 0;
    double passwordRetryTime_ = 0; // real-time seconds before which no try is checked
    bool hasRetryTime_ = false;
    std::string authoredWaitText_;
    bool waitShown_ = false;
};

// Shows `offGraphic` exactly while the toggle on its own object is off.
class UIToggleOffGraphic : public Component {
    SB_OBJECT(UIToggleOffGraphic, Component)
public:
    Ref<Graphic> offGraphic;
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh(bool isOn);
    Ref<Toggle> toggle_;
    GameEvent<bool>::Handle handle_ = 0;
};

} // namespace sb::UI
