/*
 * Turns a long press into one event: pointer-down stamps holdTime, and Update raises onHold once
 * the stamp is older than holdDuration; -1 means no press.
 */
#include "src/ui/UIHoldButton.h"

namespace sb::UI {

void UIHoldButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("holdDuration", holdDuration);
    r.Field("onHold", onHold);
    r.State("holdTime", holdTime);
}

void UIHoldButton::OnPointerDown(const PointerEventData&) {
    holdTime = static_cast<float>(Time().Time());
}

void UIHoldButton::OnPointerUp(const PointerEventData&) {
    holdTime = -1;
}

void UIHoldButton::Update() {
    if (holdTime < 0 || static_cast<float>(Time().Time()) - holdTime <= holdDuration)
        return;
    // Cleared before the event, so later frames of the same press stay silent.
    holdTime = -1;
    onHold.Invoke();
}

} // namespace sb::UI
