#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"

#include <vector>

namespace sb {

class Collider;
class RigidBody;
class SceneObject;

// One point where two colliders touch, seen from the collider receiving the callback.
struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points from the other collider towards this one: the way this one is pushed.
    Vec3 normal{0, 1, 0};
    // Negative while the two overlap.
    float separation = 0;
};

// What OnCollisionEnter and OnCollisionExit receive: the other party of a pair of colliders that
// started or stopped touching. References read as none once their target is destroyed.
struct Collision {
    Ref<Collider> collider;     // the other collider
    Ref<RigidBody> body;        // the body the other collider moves with; none when it is static
    Ref<SceneObject> object;    // the other body's object, or the other collider's when it has no body
    Ref<Collider> thisCollider; // the receiving side's own collider
    // Velocity of this side minus the other's at the deepest contact point as they met, before the
    // step resolved the contact. On exit: the difference of the bodies' current velocities.
    Vec3 relativeVelocity{0, 0, 0};
    // Empty on exit.
    std::vector<ContactPoint> contacts;
};

} // namespace sb
