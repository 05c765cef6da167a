#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Contacts.h"
#include "engine/physics/internal/Records.h"

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sb {

namespace physics {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Lets us tell the sweep's speculative contacts from real ones.
    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const {
        return m_predictiveManifolds;
    }

    // Bullet gives every swept body speculative contacts, which slow it before it touches so that it
    // arrives exactly at the surface: a fast ball would then strike a target at a fraction of its
    // speed. Only CONTINUOUS_SPECULATIVE bodies get them; CONTINUOUS bodies are swept and stopped at
    // the first surface with their velocity whole, and the contact that follows carries it.
    void createPredictiveContacts(btScalar timeStep) override;
    std::vector<btRigidBody*> speculative;

    // At the end of a step Bullet hands the poses of the bodies it moved to their motion states.
    // We have none: this lists the bodies instead, which is how the world knows which are awake
    // without looking at every one.
    std::vector<PhysicsHandle>* moved = nullptr;
    void synchronizeMotionStates() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive() && !body->isStaticOrKinematicObject())
                moved->push_back(static_cast<const Record*>(body->getUserPointer())->handle);
        }
    }
};

} // namespace physics

// What the facade stands for: Bullet's world and our records of the scene's bodies and colliders.
// Its work is spread by concept: registration and the body operations in PhysicsWorld.cpp, keeping
// Bullet in step with the scene in SceneSync.cpp, contact tracking in Contacts.cpp, queries in
// Queries.cpp.
struct PhysicsWorld::Impl {
    using BodyRecord = physics::BodyRecord;
    using ColliderRecord = physics::ColliderRecord;

    explicit Impl(Scene& s);
    ~Impl();

    // The records that components' handles name, or null for a handle that names nothing here.
    BodyRecord* Find(const RigidBody& rb) const;
    ColliderRecord* Find(const Collider& c) const;

    // --- registration
    BodyRecord* BodyFor(const SceneObject& start) const;
    void Retire(std::unique_ptr<btCollisionShape> shape);
    // Wakes the bodies near an object that is about to leave or change, so that nothing sleeps
    // resting on what is no longer there. Bodies above `carrier` in the hierarchy are left alone:
    // a kinematic part follows them when they move and must not keep them awake.
    void WakeAround(const btCollisionObject& o, const SceneObject* carrier = nullptr);
    void AddToWorld(BodyRecord& b);
    void RemoveFromWorld(BodyRecord& b);
    void RemoveObject(ColliderRecord& c);
    void Detach(ColliderRecord& c);

    // --- settings of a body
    void ApplyMassProps(BodyRecord& b);
    void ApplySweep(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    void ApplySettings(BodyRecord& b);

    // --- keeping Bullet in step with the scene
    void Sync();
    // Brings one body and its colliders up to date, for operations that need only it.
    void SyncOne(BodyRecord& b);
    void SyncCollider(ColliderRecord& c);
    void SyncBody(BodyRecord& b);
    void Rebuild(BodyRecord& b);
    void Rescale(BodyRecord& b);
    // A kinematic body sleeps while nothing moves it: awake, the simulation would keep waking
    // every body resting against it.
    static void Rest(BodyRecord& b);
    // Puts the body where its object is, without giving it any speed.
    bool PlaceAtObject(BodyRecord& b);
    // False when the object's pose is not a number, and the body stayed.
    bool Teleport(BodyRecord& b);
    void UpdateTriggers(BodyRecord& b);
    void WritePose(BodyRecord& b);
    void ApplyMoves();
    void Step(float dt);
    // Whether stepping could change anything: a body awake or touched, a kinematic body still to
    // be put to rest, or something came, went or jumped. A world at rest is a fixed point of
    // Bullet's step (sleeping bodies keep their poses and manifolds), so the step is skipped.
    bool CanMove() const;
    // Code pushed, moved or woke the body: it may be moving at the next step.
    void MarkTouched(BodyRecord& b);
    void QueueCheck(ColliderRecord& c) {
        if (!c.queued) {
            c.queued = true;
            colliderChecks.push_back(c.handle);
        }
    }
    // Static colliders, and colliders on another object than their body's, which no body's
    // version check covers, are looked at every sync.
    static bool Loose(const ColliderRecord& c) { return !c.body || !c.onBodyObject; }
    void KeepLooseListed(ColliderRecord& c) {
        if (Loose(c) && !c.loose) {
            c.loose = true;
            looseColliders.push_back(c.handle);
        }
    }
    void QueueMove(BodyRecord& b) {
        if (!b.pendingMove) {
            b.pendingMove = true;
            pendingMoves.push_back(b.handle);
        }
    }
    // Bodies or colliders came, went or jumped: the next contact update looks at every pair.
    void Restructured() { contactsStale = true; }
    void CaptureBeforeStep();
    void WriteBackAfterStep();

    // --- contacts
    btVector3 VelocityAt(const ColliderRecord& c, const btVector3& p, bool beforeStep) const;
    static bool Reports(const ColliderRecord& a, const ColliderRecord& b);
    // Moving now or before the step: its contacts may have changed. Bullet's objects carry the
    // step's number in their second user index when they were awake before it.
    int LivelyStamp() const { return static_cast<int>(stepIndex & 0x7fffffff); }
    bool Lively(const BodyRecord* b) const;
    bool Lively(const btCollisionObject* o) const {
        return o->isActive() || o->getUserIndex2() == LivelyStamp();
    }
    bool AtRest(const physics::TrackedPair& pair) const;
    void CollectTouches(bool all);
    // Marks a tracked pair seen, or keeps the touch of a new one; true for the latter.
    bool AddTouch(ColliderRecord* c0, ColliderRecord* c1, const btPersistentManifold* m, int place,
                  float distance);
    physics::TrackedPair Track(const physics::Touch& t) const;
    // Its points go to the end of enterPoints.
    physics::ContactEvent Enter(const physics::TrackedPair& pair, std::size_t from, std::size_t to);
    physics::ContactEvent Exit(physics::TrackedPair& pair) const;
    void Untrack(std::size_t index);
    void UpdatePairs();
    // Takes down what one side is to hear: the components of its collider's object and of its
    // body's object, each object once.
    // Writes over plan[planned] when the list is that long, keeping its room for points.
    void Plan(const physics::ContactEvent& e, const std::vector<ContactPoint>& points, bool sideA,
              std::vector<Ref<Component>>& targets, std::vector<physics::Delivery>& plan,
              std::size_t& planned) const;
    // Calls one side's components that are still alive and enabled. Anything may have been destroyed
    // or disabled by the calls before.
    static void Deliver(const physics::Delivery& d, const std::vector<Ref<Component>>& targets);
    void Dispatch();

    // --- queries
    Vec3 ClosestPoint(ColliderRecord& c, const btVector3& p) const;
    btTransform ShapeFrame(const ColliderRecord& c) const;
    std::vector<Ref<Collider>> Overlap(const Vec3& center, float radius, QueryTriggers triggers);
    std::vector<RaycastHit> Rays(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 QueryTriggers triggers);
    bool RayMeets(const Vec3& origin, const Vec3& direction, float maxDistance, QueryTriggers triggers,
                  const std::function<bool(const SceneObject&)>& counts);

    Scene& scene;
    btDefaultCollisionConfiguration config;
    physics::Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics::DynamicsWorld world;
    physics::PairFilter filter;
    Vec3 gravity{0, -9.81f, 0};
    float stepDt = 0.02f;
    physics::RecordTable<BodyRecord> bodies;
    physics::RecordTable<ColliderRecord> colliders;
    // Shapes a body may still point at until the next sync rebuilds it.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::uint64_t stepIndex = 0;  // the number of the current or last step
    std::uint64_t simulated = 0;  // steps Bullet ran
    double simulationSeconds = 0; // wall time inside them

    // What changed, so that a step works on that rather than on everything.
    std::vector<PhysicsHandle> integrated; // dynamic bodies the step moved, as Bullet lists them
    std::vector<PhysicsHandle> awake;      // the same, from the last step
    std::vector<PhysicsHandle> touched;    // bodies code pushed or woke since the last step
    std::vector<PhysicsHandle> pendingMoves;
    std::vector<PhysicsHandle> colliderChecks; // colliders new, changed or to find their body again
    std::vector<PhysicsHandle> looseColliders;
    std::vector<PhysicsHandle> watched; // kinematic bodies moved or woken lately
    std::vector<BodyRecord*> written;   // poses written back this step
    bool anyLively = false;             // some body moved before or during the step
    bool contactsStale = true;
    int queryBatches = 0; // open QueryBatch scopes: queries skip taking in moves while any lives

    std::vector<physics::TrackedPair> pairs; // touching now, in no order
    std::unordered_map<physics::PairKey, std::size_t, physics::PairKeyHash> pairIndex;
    std::vector<const btPersistentManifold*> predictive; // sorted, this step's
    // The pair last found for each manifold, by its place in the dispatcher's list, which saves
    // the lookup by key while a manifold keeps its place; checked against the pair's key.
    struct ManifoldPair {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* body0 = nullptr;
        const btCollisionObject* body1 = nullptr;
        physics::PairKey key;
        std::size_t pair = 0;
    };
    std::vector<ManifoldPair> manifoldPairs;
    std::vector<physics::Touch> touches; // of pairs not yet tracked
    std::vector<physics::ContactEvent> events;
    std::vector<ContactPoint> enterPoints; // of the step's enter events, each a range of it
    std::vector<Ref<Component>> deliverTargets;
    // Kept from step to step with their lists of points, so that a contact allocates nothing.
    std::vector<physics::Delivery> deliveries;
};

} // namespace sb
