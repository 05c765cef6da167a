#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace sb::UI {

// Keeps its interface element over a world point (on its first frame, then every frame when keepAligned).
class UIAlignToWorldPosition : public Component {
    SB_OBJECT(UIAlignToWorldPosition, Component)
public:
    Vec3 targetPosition{0, 0, 0};
    bool keepAligned = false;

    void Reflect(Reflector& r) override;
    void AlignNow();

protected:
    void Start() override;
    void LateUpdate() override;
};

// The same over a world object, skipped while the object is missing.
class UIAlignToWorldTarget : public Component {
    SB_OBJECT(UIAlignToWorldTarget, Component)
public:
    Ref<SceneObject> target;
    bool keepAligned = false;

    void Reflect(Reflector& r) override;
    void AlignNow();

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace sb::UI
