#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace sb {

class CoreController;

// The finger on the play area: a touch fires on the way down, through the point the finger is on;
// a held finger steers the aim the same way, and a touch that began over the interface neither
// fires nor steers.
class InputController : public Component {
    SB_OBJECT(InputController, Component)
public:
    Ref<CoreController> core;

    bool DownValid() const { return downValid; }

    void Reflect(Reflector& r) override;

protected:
    void Update() override;

private:
    bool downValid = false;
};

// Debug: a screen rectangle that sits under the held finger.
class DebugFingerTracking : public Component {
    SB_OBJECT(DebugFingerTracking, Component)
public:
    Ref<RectTransform> rect;

    void Reflect(Reflector& r) override;

protected:
    void Update() override;
};

} // namespace sb
