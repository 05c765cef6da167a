#pragma once

#include "engine/base/Math.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <functional>

namespace sb {

class PhysicsWorld;

// A body simulated by the physics world: the colliders on its object and below it (down to the
// next body) are its shape, their volumes place its centre of mass. Dynamic bodies are moved by
// the world after each step; kinematic ones only by MovePosition/MoveRotation, and push dynamic
// bodies on their way. Moving the object by code teleports the body. A kinematic body below
// another body is a part it carries: it follows it and never collides with it. Leaving the world
// (deactivated, disabled, destroyed) drops its velocities.
class RigidBody final : public Component {
    SB_OBJECT(RigidBody, Component)
public:
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping per second.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    CollisionDetectionMode CollisionDetection() const { return detection_; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    // The body's pose, which is its object's (the world writes it back after every step).
    Vec3 Position() const;
    Quat Rotation() const;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second, world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    // Velocity of a world point carried by the body.
    Vec3 PointVelocity(const Vec3& worldPoint) const;
    Vec3 WorldCenterOfMass() const;

    // Forces act on dynamic bodies only and wake them.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::FORCE);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::FORCE);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::FORCE);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::FORCE);
    // Torque in the body's own axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::FORCE);
    // A push away from `center` lowered by `upwardsModifier`, applied at the body's point nearest to
    // the centre. With a radius it fades linearly to zero at that distance and nothing happens
    // beyond it; a radius of zero pushes fully at any distance.
    void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::FORCE);

    // Moves the body there during the next step: a kinematic body sweeps the way and pushes and
    // carries dynamic bodies, a dynamic one is placed there keeping its velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // Decides whether the solver acts on this body's contacts with another party, named by its object
    // (its body's, or its collider's when it has none). Returning false lets the two pass through
    // each other untouched, velocities whole; the contact is still reported (OnCollisionEnter and
    // the rest). Asked during the step, before the solver, for pairs that touch or are about to:
    // it may read the scene but must change nothing in it. Not copied on instantiate.
    using ContactFilter = std::function<bool(const SceneObject& other)>;
    void SetContactFilter(ContactFilter filter) { contactFilter_ = std::move(filter); }
    const ContactFilter& GetContactFilter() const { return contactFilter_; }

    // Registered with its scene's physics world.
    bool InWorld() const { return World() != nullptr; }

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The world that holds this body, or null.
    PhysicsWorld* World() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::DISCRETE;
    // Kept while the body is out of the world.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};

    ContactFilter contactFilter_;

    PhysicsHandle handle_;
};

} // namespace sb
