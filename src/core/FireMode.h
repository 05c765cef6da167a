#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

#include <vector>

namespace sb {

// The look of a running fire mode around the cannon: an animator bool "On" and particles that emit
// only while it is on. Switched off when created.
class FireMode : public Component {
    SB_OBJECT(FireMode, Component)
public:
    // Collected when the component is created.
    Ref<Animator> animator;
    std::vector<Ref<ParticleSystem>> particles;

    void SetOn(bool on);
    bool IsOn() const { return on_; }

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;

private:
    bool on_ = false;
};

} // namespace sb
