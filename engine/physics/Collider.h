#pragma once

#include "engine/base/Math.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace sb {

class PhysicsWorld;
class RigidBody;

enum class ShapeKind { BOX, SPHERE, CAPSULE, CONVEX };

// A collider's geometry in its object's local space, before the object's scale applies.
struct ColliderShape {
    ShapeKind kind = ShapeKind::BOX;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};                        // BOX
    float radius = 0.5f;                       // SPHERE, CAPSULE
    float height = 2.0f;                       // CAPSULE: end to end, caps included
    CapsuleAxis axis = CapsuleAxis::Y;         // CAPSULE
    const std::vector<Vec3>* points = nullptr; // CONVEX: the hull's points
    std::uint64_t pointsVersion = 0;           // CONVEX: bumped when the points change

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// The base of every collider. A collider moves with the nearest enabled RigidBody on its object or
// above it (several colliders under one body make one compound body); with none it is static. The
// world scale of its object applies. Disabling it, or deactivating its object, takes it out of the
// physics world.
class Collider : public Component {
    SB_OBJECT(Collider, Component)
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        Changed();
    }
    // Contact friction and bounciness; two colliders touching use the average of theirs. A body
    // made of several colliders takes them from its first solid collider.
    float Friction() const { return friction_; }
    void SetFriction(float friction) {
        friction_ = friction;
        Changed();
    }
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness) {
        bounciness_ = bounciness;
        Changed();
    }

    // The body this collider moves with, or null when it is static.
    RigidBody* AttachedBody() const;
    // The point of the collider nearest to a world point: the point itself when it is inside.
    Vec3 ClosestPoint(const Vec3& point) const;
    // In the physics world right now (enabled, on an active object in a scene, with a shape).
    bool InWorld() const;

    virtual ColliderShape Shape() const = 0;
    // False while there is nothing to collide with (a mesh collider without points).
    virtual bool HasShape() const { return true; }

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Setters call this so that the world looks at the collider again at its next step; a collider
    // of a sleeping body is not looked at otherwise.
    void Changed();

private:
    friend class PhysicsWorld;

    // The world that holds this collider, or null.
    PhysicsWorld* World() const;

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    PhysicsHandle handle_;
};

} // namespace sb
