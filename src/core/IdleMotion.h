#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace sb {

// Keeps a piece of a look alive: it spins, swings, bobs and pulses about the pose it was authored
// in, or glints (a quick swell now and then). For visual children only: it moves its own object,
// never a body or a collider, and its phase comes from where the object starts, not from the game's
// random numbers.
class IdleMotion : public Component {
    SB_OBJECT(IdleMotion, Component)
public:
    Vec3 spin{0, 0, 0};   // degrees per second about the local axes
    Vec3 swing{0, 0, 0};  // degrees either side, rocking about the local axes
    float swingSpeed = 2; // radians per second
    float bobHeight = 0;  // local units up and down
    float bobSpeed = 3;   // radians per second
    float pulse = 0;      // share of the scale it swells and shrinks by
    float pulseSpeed = 4; // radians per second
    bool glint = false;   // the scale flashes from nothing to full once a pulse period, then rests at nothing
    bool faceCamera = false; // its -Z side turned to the main camera whichever way its parent heads

    void Reflect(Reflector& r) override;

    // The pose at a time since the start, from the authored one (for tests and the look itself).
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Pose At(float seconds) const;

protected:
    void Start() override;
    void Update() override;

private:
    Vec3 basePosition_{0, 0, 0};
    Quat baseRotation_{1, 0, 0, 0};
    Vec3 baseScale_{1, 1, 1};
    float phase_ = 0;
    double startTime_ = 0;
};

} // namespace sb
