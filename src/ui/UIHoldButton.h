#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace sb::UI {

// Raises onHold once when a press lasts longer than holdDuration (game time).
class UIHoldButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
    SB_OBJECT(UIHoldButton, Component)
public:
    float holdDuration = 1;
    GameEvent<> onHold;
    float holdTime = -1;

    void Reflect(Reflector& r) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void Update() override;
};

} // namespace sb::UI
