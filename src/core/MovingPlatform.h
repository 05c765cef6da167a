#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

namespace sb {

// Marks the object whose body a MovingPlatform moves.
class Platform : public Component {
    SB_OBJECT(Platform, Component)
};

// Once its section is live, moves back and forth along moveDelta and spins about its own up axis,
// for as long as it exists.
class MovingPlatform : public Component {
    SB_OBJECT(MovingPlatform, Component)
public:
    Vec3 moveDelta{0, 0, 0}; // the far end of the back-and-forth
    AnimationCurve moveCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float moveDuration = 0;  // seconds one way
    float rotationSpeed = 0; // degrees per second about the object's own up axis
    bool autoFindBody = true;
    bool local = false; // without a body, move in the parent's space
    Ref<RigidBody> bodyToMove;

    void Reflect(Reflector& r) override;

    void Activate();
    // Runs `pace` times faster than authored (later levels move quicker); set before it starts.
    void SetPace(float pace) { pace_ = pace > 0 ? pace : 1; }
    float Pace() const { return pace_; }
    bool Started() const { return started_; }
    Vec3 P1() const { return p1_; }
    Vec3 P2() const { return p2_; }

protected:
    void FixedUpdate() override;

private:
    Vec3 p1_{0, 0, 0};
    Vec3 p2_{0, 0, 0};
    float startTime_ = 0;
    bool started_ = false;
    float pace_ = 1;
};

} // namespace sb
