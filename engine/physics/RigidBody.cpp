/*
 * Splits each body operation by whether World() finds a physics world that holds this body.
 * Settings are written to the fields first and then pushed with ApplySettings, so the fields stay
 * the source for both cases. Velocities have two homes: the world's value while registered,
 * velocity_ and angularVelocity_ otherwise. Operations with no stored counterpart, such as
 * MovePosition or Sleep, do nothing outside the world. Enabling registers the body and disabling
 * removes it.
 */
#include "engine/physics/RigidBody.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace sb {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void RigidBody::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = World())
        world->RemoveBody(*this);
}

// Looked up anew on each call instead of cached, so a stale handle gives null: the handle must be
// set, the scene must have a physics system, and Holds must confirm the record is still this
// body's.
PhysicsWorld* RigidBody::World() const {
    if (!handle_)
        return nullptr;
    Scene* scene = GetScene();
    PhysicsWorld* world = scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
    return world && world->Holds(*this) ? world : nullptr;
}

void RigidBody::SetMass(float mass) {
    // NaN fails every comparison, so the negated test catches it along with zero and negatives;
    // infinity needs the second test.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning(fmt::format("RigidBody: a mass must be a positive number; it stays {}", mass_), this);
        return;
    }
    mass_ = mass;
    if (PhysicsWorld* world = World())
        world->ApplySettings(*this);
}

void RigidBody::SetDrag(float drag) {
    // Unlike a bad mass, a bad drag replaces the old value: -2, NaN and infinity all become 0.
    drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    if (PhysicsWorld* world = World())
        world->ApplySettings(*this);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::isfinite(angularDrag) ? std::max(0.0f, angularDrag) : 0.0f;
    if (PhysicsWorld* world = World())
        world->ApplySettings(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (PhysicsWorld* world = World())
        world->ApplySettings(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (PhysicsWorld* world = World())
        world->ApplySettings(*this);
}

void RigidBody::SetCollisionDetection(CollisionDetectionMode mode) {
    detection_ = mode;
    if (PhysicsWorld* world = World())
        world->ApplySettings(*this);
}

Vec3 RigidBody::Position() const {
    return Owner().Position();
}

Quat RigidBody::Rotation() const {
    return Owner().Rotation();
}

Vec3 RigidBody::Velocity() const {
    const PhysicsWorld* world = World();
    return world ? world->Velocity(*this) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (!Finite(velocity)) {
        Log::Warning("RigidBody: ignored a velocity that is not a number", this);
        return;
    }
    // While registered, only the world's value is written and velocity_ is left as it was.
    if (PhysicsWorld* world = World())
        world->SetVelocity(*this, velocity);
    else
        velocity_ = velocity;
}

Vec3 RigidBody::AngularVelocity() const {
    const PhysicsWorld* world = World();
    return world ? world->AngularVelocity(*this) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (!Finite(angularVelocity)) {
        Log::Warning("RigidBody: ignored an angular velocity that is not a number", this);
        return;
    }
    if (PhysicsWorld* world = World())
        world->SetAngularVelocity(*this, angularVelocity);
    else
        angularVelocity_ = angularVelocity;
}

Vec3 RigidBody::WorldCenterOfMass() const {
    PhysicsWorld* world = World();
    // The cast is needed because the world's method takes a non-const body. Outside the world the
    // object's position stands in for the centre of mass.
    return world ? world->WorldCenterOfMass(const_cast<RigidBody&>(*this)) : Owner().Position();
}

Vec3 RigidBody::PointVelocity(const Vec3& worldPoint) const {
    // Linear velocity plus spin cross lever arm: moving at (1,0,0) and spinning at (0,0,2), a
    // point (3,0,0) from the centre moves at (1,6,0).
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (PhysicsWorld* world = World()) {
        world->AddForce(*this, force, mode);
        return;
    }
    // Out of the world only the instant modes have something to change.
    if (isKinematic_ || !Finite(force))
        return;
    // An impulse of 6 on a mass of 2 adds 3 to the velocity. The floor keeps the division finite
    // if mass_ is zero.
    if (mode == ForceMode::IMPULSE)
        velocity_ += force / std::max(mass_, 1e-7f);
    else if (mode == ForceMode::VELOCITY_CHANGE)
        velocity_ += force;
}

void RigidBody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    // Turns the force from the body's axes to world axes, which AddForce expects.
    AddForce(Owner().Rotation() * force, mode);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (PhysicsWorld* world = World())
        world->AddForceAtPosition(*this, force, position, mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (PhysicsWorld* world = World()) {
        world->AddTorque(*this, torque, mode);
        return;
    }
    // An IMPULSE torque is dropped here as well, since turning it into spin needs the inertia,
    // which this class does not hold.
    if (!isKinematic_ && mode == ForceMode::VELOCITY_CHANGE && Finite(torque))
        angularVelocity_ += torque;
}

void RigidBody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    AddTorque(Owner().Rotation() * torque, mode);
}

void RigidBody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (PhysicsWorld* world = World())
        world->AddExplosionForce(*this, force, center, radius, upwardsModifier, mode);
}

void RigidBody::MovePosition(const Vec3& position) {
    if (PhysicsWorld* world = World())
        world->MovePosition(*this, position);
}

void RigidBody::MoveRotation(const Quat& rotation) {
    if (PhysicsWorld* world = World())
        world->MoveRotation(*this, rotation);
}

void RigidBody::Sleep() {
    if (PhysicsWorld* world = World())
        world->Sleep(*this);
}

void RigidBody::WakeUp() {
    if (PhysicsWorld* world = World())
        world->WakeUp(*this);
}

bool RigidBody::IsSleeping() const {
    const PhysicsWorld* world = World();
    return world && world->IsSleeping(*this);
}

void RigidBody::Reflect(Reflector& r) {
    Super::Reflect(r);
    // The fields are passed directly, so the checks in the setters do not run on them.
    r.Field("mass", mass_);
    r.Field("drag", drag_);
    r.Field("angularDrag", angularDrag_);
    r.Field("useGravity", useGravity_);
    r.Field("isKinematic", isKinematic_);
    r.Field("collisionDetectionMode", detection_);
    // Reads through the getter, so a registered body shows the world's velocity and not the stored
    // field.
    r.StateGetter("velocity", [this] { return Velocity(); });
    r.StateGetter("angularVelocity", [this] { return AngularVelocity(); });
    r.StateGetter("isSleeping", [this] { return IsSleeping(); });
}

} // namespace sb
