#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sb {

class Collider;
class RigidBody;

// A scene's physics world (Bullet inside), obtained with scene.System<PhysicsWorld>(). Each fixed
// step of the frame loop it takes in what code changed (new, moved, resized or re-parented bodies
// and colliders), steps the simulation, writes the bodies' poses back to their objects, then calls
// OnCollisionEnter/Exit and OnTriggerEnter/Exit on the components of both parties. Single-threaded
// and deterministic for the same inputs. A collider resized (by a setter or its object's scale)
// collides at its new size from the next step; its body keeps its velocity and wakes, and with it
// what it touches; a static one wakes what rests on it.
class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component& component) override;

    std::vector<Ref<Collider>> OverlapSphere(const Vec3& center, float radius, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       QueryTriggers triggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 QueryTriggers triggers);
    bool RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance,
                    const std::function<bool(const SceneObject&)>& counts, QueryTriggers triggers);

    // Through Physics::QueryBatch: the world takes in moves once, then queries skip that until
    // the last open batch ends.
    void BeginQueryBatch();
    void EndQueryBatch();

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;
    // Fixed steps that ran the simulation; a step where nothing could move skips it.
    std::uint64_t SimulatedSteps() const;
    // Wall seconds spent in those steps: Bullet's share of a frame, next to the rest of it.
    double SimulationSeconds() const;

private:
    friend class RigidBody;
    friend class Collider;
    struct Impl;

    // Whether the component's handle names a record of this world that is still its own.
    bool Holds(const RigidBody& body) const;
    bool Holds(const Collider& collider) const;
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    bool ColliderInWorld(const Collider& collider) const;
    Vec3 ClosestPoint(const Collider& collider, const Vec3& point);
    static Vec3 ClosestPointDetached(const Collider& collider, const Vec3& point);

    // Operations of a registered body; they do nothing for one that is not.
    void ApplySettings(RigidBody& body);
    Vec3 Velocity(const RigidBody& body) const;
    void SetVelocity(RigidBody& body, const Vec3& velocity);
    Vec3 AngularVelocity(const RigidBody& body) const;
    void SetAngularVelocity(RigidBody& body, const Vec3& angularVelocity);
    Vec3 WorldCenterOfMass(RigidBody& body);
    void AddForce(RigidBody& body, const Vec3& force, ForceMode mode);
    void AddForceAtPosition(RigidBody& body, const Vec3& force, const Vec3& position, ForceMode mode);
    void AddTorque(RigidBody& body, const Vec3& torque, ForceMode mode);
    void AddExplosionForce(RigidBody& body, float force, const Vec3& center, float radius,
                           float upwardsModifier, ForceMode mode);
    void MovePosition(RigidBody& body, const Vec3& position);
    void MoveRotation(RigidBody& body, const Quat& rotation);
    void Sleep(RigidBody& body);
    void WakeUp(RigidBody& body);
    bool IsSleeping(const RigidBody& body) const;

    std::unique_ptr<Impl> impl_;
};

} // namespace sb
