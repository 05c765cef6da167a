#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace sb {

// Switches a target object on and off on a timed routine, counting the flips and raising an event
// each time: blinking lights and signs.
class TimedToggle final : public Component {
    SB_OBJECT(TimedToggle, Component)
public:
    Ref<SceneObject> target;
    float interval = 1.0f;
    bool unscaled = false;
    GameEvent<bool> onToggled;

    int ToggleCount() const { return toggleCount_; }
    void Toggle();

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Blink();
    int toggleCount_ = 0;
    RoutineId blink_ = 0;
};

} // namespace sb
