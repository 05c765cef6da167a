#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace sb {

// Follows the device's auto-rotation setting: each time the application regains focus (and when the
// component starts) it reads Android's "accelerometer_rotation" and allows all four orientations to
// rotate automatically when it is on, none when it is off or cannot be read.
class ScreenAutorotation : public Component {
    SB_OBJECT(ScreenAutorotation, Component)
public:
    // What the device setting says now; false without an Android runtime or when reading fails.
    static bool ReadDeviceRotationSetting();
    void Apply();
    void OnApplicationFocus(bool focused);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    GameEvent<bool>::Handle focusListener_ = 0;
};

} // namespace sb
