#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace sb {

// Turns its object at a constant rate: scenery that shows the frame loop is alive.
class Spinner final : public Component {
    SB_OBJECT(Spinner, Component)
public:
    Vec3 degreesPerSecond{0, 90, 0};
    bool worldSpace = false;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("degreesPerSecond", degreesPerSecond);
        r.Field("worldSpace", worldSpace);
    }

protected:
    void Update() override { Owner().Rotate(degreesPerSecond * Time().DeltaTime(), worldSpace); }
};

} // namespace sb
