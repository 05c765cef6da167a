#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/Shapes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What the world keeps for each body and collider, the tables that hand out their handles, and the
// collision filtering between them.
namespace sb::physics {

// Collision filter groups. Static and kinematic solids never need each other; triggers see every
// solid (static ones included) and the triggers of bodies.
inline constexpr int kStaticSolid = 1 << 0;
inline constexpr int kKinematicSolid = 1 << 1;
inline constexpr int kDynamicSolid = 1 << 2;
inline constexpr int kStaticTrigger = 1 << 3;
inline constexpr int kBodyTrigger = 1 << 4;
inline constexpr int kAllSolids = kStaticSolid | kKinematicSolid | kDynamicSolid;
inline constexpr int kAllTriggers = kStaticTrigger | kBodyTrigger;

int MaskOf(int group);

// A body's mass is kept above this, so that Bullet never takes it for a static one.
inline constexpr float kMinMass = 1e-7f;

struct BodyRecord;

struct Record {
    explicit Record(bool body) : isBody(body) {}
    bool isBody;
    PhysicsHandle handle; // its slot in its table
    std::size_t live = 0; // its place in the table's list of live records
};

// The fields every step looks at come first, in one cache line.
struct ColliderRecord : Record {
    ColliderRecord() : Record(false) {}
    Collider* component = nullptr;
    const SceneObject* owner = nullptr; // the component's object, for its transform version
    BodyRecord* body = nullptr;         // the body it moves with, null when static
    std::uint64_t version = ~0ull;
    bool resolve = true;       // find its body again
    bool onBodyObject = false; // on its body's own object, so it moves when the body does
    bool queued = false;       // in the list of colliders to look at, at the next sync
    bool loose = false;        // in the list of colliders looked at every sync

    // What was built, to notice changes.
    bool built = false;
    ColliderShape desc;
    Vec3 scale{1, 1, 1};
    bool hasShape = false;
    bool trigger = false;
    float friction = 0;
    float bounciness = 0;
    Geometry geometry;
    std::unique_ptr<btCollisionShape> shape;

    // Static colliders and triggers are objects of their own.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    int objectGroup = 0;
    const BodyRecord* objectOwner = nullptr;

    btTransform local = btTransform::getIdentity(); // relative to its body's object (attached only)
    btTransform child = btTransform::getIdentity(); // relative to its body's centre of mass
};

struct AppliedSettings {
    float mass = -1, drag = -1, angularDrag = -1;
    bool gravity = true, kinematic = false;
    CollisionDetectionMode mode = CollisionDetectionMode::DISCRETE;
    float stepDt = 0;
    bool valid = false;
};

struct BodyRecord : Record {
    BodyRecord() : Record(true) {}
    RigidBody* component = nullptr;
    const SceneObject* owner = nullptr; // the component's object, for its transform version
    std::uint64_t version = ~0ull;
    bool built = false;
    bool shapeDirty = true;
    bool rescaled = false; // its one shape took a new scale in place
    bool triggersDirty = false;
    bool inWorld = false;
    bool awake = false; // the last step moved it
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;          // several solids, or none
    std::vector<ColliderRecord*> attached;              // every collider moving with it
    std::vector<ColliderRecord*> solids;                // its shape, in compound child order
    btTransform principal = btTransform::getIdentity(); // centre of mass frame in the object's frame
    btTransform principalInverse = btTransform::getIdentity();
    btVector3 unitInertia{1.0f / 6, 1.0f / 6, 1.0f / 6}; // inertia for a mass of 1
    btScalar sweepRadius = 0;
    AppliedSettings applied;
    std::optional<btVector3> movePosition;
    std::optional<btQuaternion> moveRotation;
    bool moved = false;       // by MovePosition or MoveRotation, this step
    bool pendingMove = false; // in the list of bodies to move
    bool touched = false;     // code pushed or woke it since the last step
    bool watched = false;     // kinematic, and moved or woken lately: to be put to rest when it stops
    // Its velocities before the step (when preStep is the step's number; zero otherwise, as it was
    // asleep), for the speed at which new contacts met.
    std::uint64_t preStep = 0;
    bool activeBefore = false;
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    bool warnedNonFinite = false;
};

// Records by handle. A removed record's slot goes to the next record with its generation bumped,
// so old handles find nothing; the live records are also kept in one list for walking.
template <class R>
class RecordTable {
public:
    R& Add(std::unique_ptr<R> record) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.record = std::move(record);
        R& r = *slot.record;
        r.handle = {index, slot.generation};
        r.live = live_.size();
        live_.push_back(&r);
        return r;
    }

    R* Get(PhysicsHandle h) const {
        if (h.index >= slots_.size())
            return nullptr;
        const Slot& slot = slots_[h.index];
        return slot.generation == h.generation ? slot.record.get() : nullptr;
    }

    // Takes the record out; it goes when the caller lets go of it.
    std::unique_ptr<R> Remove(R& r) {
        Slot& slot = slots_[r.handle.index];
        std::unique_ptr<R> out = std::move(slot.record);
        if (++slot.generation == 0)
            slot.generation = 1;
        free_.push_back(r.handle.index);
        live_[r.live] = live_.back();
        live_[r.live]->live = r.live;
        live_.pop_back();
        r.handle = {};
        return out;
    }

    const std::vector<R*>& Live() const { return live_; }
    std::size_t Size() const { return live_.size(); }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<R> record;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<R*> live_;
};

const Record* RecordOf(const btCollisionObject* o);
// The body an object belongs to: its own record, or the body of the collider it stands for.
const BodyRecord* OwnerOf(const btCollisionObject* o);
// Whether every point of a manifold on this object belongs to one collider.
bool SingleCollider(const Record* r);
// The collider of a manifold point (its compound child), or null when it cannot be told.
ColliderRecord* ColliderOf(const Record* r, int child);

// A kinematic body below another body in the hierarchy is a part carried by it (a piece not yet
// released): it follows that body and must not fight it.
bool CarriedBy(const BodyRecord& part, const BodyRecord& carrier);

// Group and mask decide the pairs; on top of them a body never meets its own triggers, nor the
// kinematic parts it carries.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's dispatcher, asking the bodies' contact filters whether a pair that meets gets a response
// (the solver, the sweep of continuous bodies and their speculative contacts all ask this).
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Two touching colliders share one average friction and bounciness.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b);
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b);

// Per-second drag to Bullet's damping, so that each step scales velocity by 1 - drag * dt.
btScalar Damping(float drag, float dt);

} // namespace sb::physics
