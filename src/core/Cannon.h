#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace sb {

// The cannon: a root that turns to aim and an animator for the recoil and the charge pose.
class Cannon : public Component {
    SB_OBJECT(Cannon, Component)
public:
    Ref<Animator> anim;
    Ref<SceneObject> rotationRoot;

    // Looks along dir with world up as up; a zero direction leaves the aim as it is.
    void SetDir(const Vec3& dir);
    // The recoil (trigger "Shoot").
    void Shoot();
    // The charge pose (bool "Charge"), shown from the debug menu.
    void SetCharging(bool on);

    void Reflect(Reflector& r) override;
};

} // namespace sb
