#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/ui/UIHoldButton.h"

#include <string>

namespace sb::UI {

// The hidden gate of the debug panel: a few quick taps on an invisible toggle (or a long press) open it,
// behind a password until unlocked. The password is a setting (the stored preference
// "debug_panel_password", with a default), never a field: it shows in no dump and goes to no log.
class UIDebugToggle : public Component {
    SB_OBJECT(UIDebugToggle, Component)
public:
    static constexpr const char* PasswordKey = "debug_panel_password";
    static constexpr const char* DefaultPassword = "quay";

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

    void Reflect(Reflector& r) override;

    void ToggleClicked();
    void SubmitPassword();
    void SetEnabled(bool enabled);
    bool PasswordLocked() const { return passwordLocked_; }
    bool IsVisible() const { return isVisible_; }

    // The configured password: the stored preference, else the default.
    static std::string Password();

protected:
    void Awake() override;

private:
    void Open();
    float Now() const { return static_cast<float>(Time().UnscaledTime()); }

    bool passwordLocked_ = true;
    float lastTryOpenTime_ = -1e9f;
    std::int32_t tryOpenCount_ = 0;
    bool isVisible_ = false;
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
