/*
 * Gates a panel behind one locked flag and one visible flag. Taps on the toggle, a long press and
 * a right password all open it through SetEnabled, which alone switches the panels and reads the
 * locked flag to pick between the password panel and the unlocked one. A right password clears
 * that flag; wrong ones build up a retry delay, which ShowWait displays and Update refreshes until
 * it runs out. The small second component keeps a graphic in step with a toggle.
 */
#include "src/ui/UIDebugToggle.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/ComponentsUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/localization/LocalizationManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace sb::UI {

namespace {
// Takes as long for every wrong answer of a given length, so timing tells nothing about the password.
bool SameText(const std::string& a, const std::string& b) {
    // The size difference is recorded apart because the shorter text is padded with zeros below:
    // without it, a text would equal itself followed by zero characters.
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
    r.Field("passWaitText", passWaitText);
    r.State("passwordLocked", passwordLocked_);
    r.State("lastTryOpenTime", lastTryOpenTime_);
    r.State("tryOpenCount", tryOpenCount_);
    r.State("isVisible", isVisible_);
    r.State("failedPasswordTries", failedPasswordTries_);
}

std::string UIDebugToggle::Password() {
    return Preferences::Shared().GetString(PasswordKey, DefaultPassword);
}

void UIDebugToggle::Awake() {
    // There is no editor here: the gate always starts locked.
    passwordLocked_ = true;
    // Must follow the lock being set, since SetEnabled reads it: closed and locked gives the
    // toggle an alpha of 0.
    SetEnabled(false);
    if (CanvasGroup* group = debugToggle.Get())
        if (auto* button = group->GetComponent<Button>())
            button->onClick.AddListener([this] { ToggleClicked(); });
    if (Button* submit = passSumbitButton.Get())
        submit->onClick.AddListener([this] { SubmitPassword(); });
    // A long press skips the tap count but not the password: while locked, Open still shows the
    // password panel.
    if (UIHoldButton* hold = holdUnlockButton.Get())
        hold->onHold.AddListener([this] { Open(); });
    if (UI::TextWrapper* wait = passWaitText.Get())
        authoredWaitText_ = wait->Text();
}

void UIDebugToggle::Update() {
    // The wait counts down in the field, and the field's own text comes back when it is over.
    if (waitShown_)
        ShowWait();
}

double UIDebugToggle::RealNow() const {
    const Scene* scene = GetScene();
    return scene ? scene->GetClock().RealSeconds() : Clock::Current().RealSeconds();
}

double UIDebugToggle::PasswordWait() const {
    return hasRetryTime_ ? std::max(0.0, passwordRetryTime_ - RealNow()) : 0.0;
}

void UIDebugToggle::ShowWait() {
    UI::TextWrapper* label = passWaitText.Get();
    const double wait = PasswordWait();
    // Set before the label check so that Update stops calling once the wait is over; that last
    // call, with a wait of 0, puts the authored text back.
    waitShown_ = wait > 0;
    if (!label)
        return;
    if (!waitShown_) {
        if (label->Text() != authoredWaitText_)
            label->SetText(authoredWaitText_);
        return;
    }
    const auto* manager = Localization::LocalizationManager::Instance();
    const std::string format = manager ? manager->Localize(WaitKey) : std::string("Wait {0} s");
    // Rounded up, so 0.2 s left reads as 1 and the text does not show 0 while tries are still
    // refused.
    const auto seconds = static_cast<long long>(std::ceil(wait));
    std::string text;
    // The format comes from the localized texts at run time, so a malformed one throws here; the
    // plain number of seconds then stands in for it.
    try {
        text = fmt::format(fmt::runtime(format), seconds);
    } catch (const fmt::format_error&) {
        text = std::to_string(seconds) + " s";
    }
    if (label->Text() != text)
        label->SetText(text);
}

void UIDebugToggle::SetEnabled(bool e) {
    if (SceneObject* p = lockedPanel.Get())
        p->SetActive(e && !passwordLocked_);
    if (SceneObject* p = passwordPanel.Get())
        p->SetActive(e && passwordLocked_);
    if (SceneObject* p = nonLockedPanel.Get())
        p->SetActive(e);
    // Open gives alpha 1. Closed gives 0 while locked; once unlocked the toggle stays in view
    // unless forceUnlockHideToggle is set.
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
    // A tap later than maxTryOpenDt after the previous one starts a new series at 1. With the
    // defaults (4 taps, 0.25 s), gaps of 0.2 s count 1, 2, 3, 4 and open the panel, while a gap of
    // 0.3 s goes back to 1.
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
    // A try inside the wait is not checked at all, so guessing faster gains nothing.
    if (PasswordWait() > 0) {
        input->SetText("");
        ShowWait();
        return;
    }
    const bool right = SameText(input->Text(), Password());
    // A refused attempt does not stay on screen for the next one to be typed after it.
    input->SetText("");
    if (!right) {
        ++failedPasswordTries_;
        if (failedPasswordTries_ >= FreePasswordTries) {
            // The third wrong answer gives 0 doublings and a 1 s wait, the fourth 2 s, the fifth 4
            // s; the twelfth would give 512 s and is held to 300 s. The limit of 30 keeps the
            // exponent bounded however long the failures go on.
            const int doublings = std::min(failedPasswordTries_ - FreePasswordTries, 30);
            passwordRetryTime_ =
                RealNow() + std::min(FirstPasswordDelay * std::ldexp(1.0, doublings), LongestPasswordDelay);
            hasRetryTime_ = true;
        }
        ShowWait();
        return;
    }
    failedPasswordTries_ = 0;
    hasRetryTime_ = false;
    ShowWait();
    // Cleared before Open, because SetEnabled chooses the panel from this flag.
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
    // The listener hears only later changes, so the starting state is applied here once.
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
