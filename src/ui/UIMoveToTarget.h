#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/toolkit/pooling/PooledObjectListener.h"

namespace sb::UI {

// Flies its rectangle to a target's local position along two curves (x and y over [0, 1]), after an
// initial delay, on the game clock; released to its pool (or destroyed) at the end when destroyOnEnd.
class UIMoveToTarget : public Component, public Pooling::PooledObjectListener {
    SB_OBJECT(UIMoveToTarget, Component)
public:
    Ref<RectTransform> rectTransform;
    Ref<SceneObject> target;
    float initialDelay = 0;
    float animDuration = 1;
    AnimationCurve xCurve;
    AnimationCurve yCurve;
    bool autoStart = true;
    bool destroyOnEnd = false;

    void Reflect(Reflector& r) override;

    void StartMove();
    void OnRelease() override {}
    void OnReset() override {}

protected:
    void OnEnable() override;
    void Start() override;

private:
    Routine Move();
};

} // namespace sb::UI
