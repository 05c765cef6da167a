#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>

namespace sb {
namespace physics {

namespace {

// Collision filter groups. Static and kinematic solids never need each other; triggers see every
// solid (static ones included) and the triggers of bodies.
constexpr int kStaticSolid = 1 << 0;
constexpr int kKinematicSolid = 1 << 1;
constexpr int kDynamicSolid = 1 << 2;
constexpr int kStaticTrigger = 1 << 3;
constexpr int kBodyTrigger = 1 << 4;
constexpr int kAllSolids = kStaticSolid | kKinematicSolid | kDynamicSolid;
constexpr int kAllTriggers = kStaticTrigger | kBodyTrigger;

int MaskOf(int group) {
    switch (group) {
    case kDynamicSolid:
        return kAllSolids | kAllTriggers;
    case kKinematicSolid:
    case kStaticSolid:
        return kDynamicSolid | kAllTriggers;
    case kStaticTrigger:
        return kAllSolids | kBodyTrigger;
    default: // kBodyTrigger
        return kAllSolids | kAllTriggers;
    }
}

// A new pair counts as touching once its colliders are this close; it stays touching for as long as
// the contact cache keeps a point for it, which keeps resting contacts from flickering.
constexpr float kEnterDistance = 0.01f;
// Below this, shapes are too thin for the narrow phase to be reliable.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
// Rays longer than this are cut, so hit distances keep their precision.
constexpr float kMaxRayLength = 1000.0f;
constexpr float kMinMass = 1e-7f;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

bool Near(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps)
        return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps)
            return false;
    return true;
}

// The pose of an object without its scale.
btTransform ObjectPose(const SceneObject& o) {
    return btTransform(ToBt(o.Rotation()), ToBt(o.Position()));
}

// A collider's shape with its object's scale baked in, in the object's rotated frame around the
// collider's centre.
struct Geometry {
    ShapeKind kind = ShapeKind::BOX;
    btVector3 half{0.5f, 0.5f, 0.5f}; // BOX
    btScalar radius = 0.5f;           // SPHERE, CAPSULE
    btScalar halfLength = 0;          // CAPSULE: half of the straight part
    int axis = 1;                     // CAPSULE
    std::vector<btVector3> points;    // CONVEX
    btScalar volume = 1;
    btScalar inscribed = 0.5f; // radius of a sphere that fits inside, for sweeps
};

Geometry MakeGeometry(const ColliderShape& s, const Vec3& signedScale) {
    const Vec3 scale = glm::abs(signedScale);
    Geometry g;
    g.kind = s.kind;
    switch (s.kind) {
    case ShapeKind::BOX: {
        const Vec3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMinExtent));
        g.half = ToBt(half);
        g.volume = 8 * half.x * half.y * half.z;
        g.inscribed = std::min({half.x, half.y, half.z});
        break;
    }
    case ShapeKind::SPHERE: {
        g.radius = std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
        g.volume = 4.0f / 3.0f * math::Pi * g.radius * g.radius * g.radius;
        g.inscribed = g.radius;
        break;
    }
    case ShapeKind::CAPSULE: {
        const int a = static_cast<int>(s.axis);
        g.axis = a;
        const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
        g.radius = std::max(std::fabs(s.radius) * across, kMinExtent);
        const float height = std::max(std::fabs(s.height) * scale[a], 2 * g.radius);
        g.halfLength = height * 0.5f - g.radius;
        g.volume = math::Pi * g.radius * g.radius * (2 * g.halfLength) +
                   4.0f / 3.0f * math::Pi * g.radius * g.radius * g.radius;
        g.inscribed = g.radius;
        break;
    }
    case ShapeKind::CONVEX: {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi = -lo;
        if (s.points)
            for (const Vec3& p : *s.points) {
                const btVector3 q = ToBt(p * signedScale);
                g.points.push_back(q);
                lo.setMin(q);
                hi.setMax(q);
            }
        if (g.points.empty()) {
            g.volume = 0;
            g.inscribed = 0;
            break;
        }
        const btVector3 extent = (hi - lo) * 0.5f;
        g.volume = 8 * std::max(extent.x(), kMinExtent) * std::max(extent.y(), kMinExtent) *
                   std::max(extent.z(), kMinExtent);
        g.inscribed = std::max(extent.minAxis() == 0   ? extent.x()
                               : extent.minAxis() == 1 ? extent.y()
                                                       : extent.z(),
                               kMinExtent) *
                      0.5f;
        break;
    }
    }
    return g;
}

std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g) {
    switch (g.kind) {
    case ShapeKind::BOX: {
        auto box = std::make_unique<btBoxShape>(g.half);
        // The margin sits inside the box; keep it a fraction of thin boxes.
        box->setMargin(std::min(kBoxMargin, 0.2f * g.half[g.half.minAxis()]));
        return box;
    }
    case ShapeKind::SPHERE:
        return std::make_unique<btSphereShape>(g.radius);
    case ShapeKind::CAPSULE:
        if (g.axis == 0)
            return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfLength);
        if (g.axis == 2)
            return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfLength);
        return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfLength);
    case ShapeKind::CONVEX: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const btVector3& p : g.points)
            hull->addPoint(p, false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        return hull;
    }
    }
    return nullptr;
}

// The point of a shape posed at `frame` nearest to `p`.
btVector3 ClosestOn(const Geometry& g, const btCollisionShape* shape, const btTransform& frame,
                    const btVector3& p) {
    switch (g.kind) {
    case ShapeKind::BOX: {
        btVector3 local = frame.invXform(p);
        local.setMax(-g.half);
        local.setMin(g.half);
        return frame(local);
    }
    case ShapeKind::SPHERE: {
        const btVector3 d = p - frame.getOrigin();
        const btScalar len = d.length();
        return len <= g.radius ? p : frame.getOrigin() + d * (g.radius / len);
    }
    case ShapeKind::CAPSULE: {
        const btVector3 axis = frame.getBasis().getColumn(g.axis);
        const btVector3 c = frame.getOrigin();
        const btScalar t = std::clamp<btScalar>((p - c).dot(axis), -g.halfLength, g.halfLength);
        const btVector3 q = c + axis * t;
        const btVector3 d = p - q;
        const btScalar len = d.length();
        return len <= g.radius ? p : q + d * (g.radius / len);
    }
    case ShapeKind::CONVEX: {
        const auto* convex = static_cast<const btConvexShape*>(shape);
        if (!convex)
            return frame.getOrigin();
        btGjkEpaSolver2::sResults result;
        const btScalar probe = 1e-4f;
        const btScalar d = btGjkEpaSolver2::SignedDistance(p, probe, convex, frame, result);
        if (d <= probe || result.status != btGjkEpaSolver2::sResults::Separated)
            return p;
        return result.witnesses[0];
    }
    }
    return p;
}

// The frame of a collider's shape in the world: its object's pose moved to the scaled centre.
btTransform ColliderFrame(const SceneObject& o, const ColliderShape& s) {
    const Vec3 center = s.kind == ShapeKind::CONVEX ? o.Position() : o.TransformPoint(s.center);
    return btTransform(ToBt(o.Rotation()), ToBt(center));
}

} // namespace

struct BodyRecord;

struct Record {
    explicit Record(bool body) : isBody(body) {}
    bool isBody;
};

struct ColliderRecord : Record {
    ColliderRecord() : Record(false) {}
    Collider* component = nullptr;
    std::size_t slot = 0;
    BodyRecord* body = nullptr; // the body it moves with, null when static
    bool resolve = true;        // find its body again
    std::uint64_t version = ~0ull;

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
    std::size_t slot = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;          // several solids, or none
    std::vector<ColliderRecord*> attached;              // every collider moving with it
    std::vector<ColliderRecord*> solids;                // its shape, in compound child order
    btTransform principal = btTransform::getIdentity(); // centre of mass frame in the object's frame
    btTransform principalInverse = btTransform::getIdentity();
    btVector3 unitInertia{1.0f / 6, 1.0f / 6, 1.0f / 6}; // inertia for a mass of 1
    btScalar sweepRadius = 0;
    std::uint64_t version = ~0ull;
    bool built = false;
    bool shapeDirty = true;
    bool triggersDirty = false;
    bool inWorld = false;
    AppliedSettings applied;
    std::optional<btVector3> movePosition;
    std::optional<btQuaternion> moveRotation;
    bool moved = false;
    bool activeBefore = false;
    bool written = false;
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    bool warnedNonFinite = false;
};

namespace {

const Record* RecordOf(const btCollisionObject* o) {
    return o ? static_cast<const Record*>(o->getUserPointer()) : nullptr;
}

const BodyRecord* OwnerOf(const btCollisionObject* o) {
    const Record* r = RecordOf(o);
    if (!r)
        return nullptr;
    return r->isBody ? static_cast<const BodyRecord*>(r) : static_cast<const ColliderRecord*>(r)->body;
}

// Whether every point of a manifold on this object belongs to one collider.
bool SingleCollider(const Record* r) {
    return r && (!r->isBody || static_cast<const BodyRecord*>(r)->solids.size() <= 1);
}

ColliderRecord* ColliderOf(const Record* r, int child) {
    if (!r)
        return nullptr;
    if (!r->isBody)
        return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(r));
    const auto* b = static_cast<const BodyRecord*>(r);
    if (b->solids.size() == 1)
        return b->solids[0];
    if (child >= 0 && static_cast<std::size_t>(child) < b->solids.size())
        return b->solids[static_cast<std::size_t>(child)];
    return nullptr;
}

// A kinematic body below another body in the hierarchy is a part carried by it (a piece not yet
// released): it follows that body and must not fight it.
bool CarriedBy(const BodyRecord& part, const BodyRecord& carrier);

// Group and mask decide the pairs; on top of them a body never meets its own triggers, nor the
// kinematic parts it carries.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        const BodyRecord* oa = OwnerOf(objectA);
        const BodyRecord* ob = OwnerOf(objectB);
        if (!oa || !ob)
            return true;
        if (oa == ob)
            return false;
        const Record* ra = RecordOf(objectA);
        const Record* rb = RecordOf(objectB);
        if (ra->isBody && rb->isBody && (CarriedBy(*oa, *ob) || CarriedBy(*ob, *oa)))
            return false;
        return true;
    }
};

// Lets us tell the sweep's speculative contacts from real ones.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool IsPredictive(const btPersistentManifold* m) const {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == m)
                return true;
        return false;
    }
};

// Two touching colliders share one average friction and bounciness.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Per-second drag to Bullet's damping, so that each step scales velocity by 1 - drag * dt.
btScalar Damping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0))
        return 0;
    const float kept = 1.0f - std::min(1.0f, drag * dt);
    return 1.0f - std::pow(kept, 1.0f / dt);
}

bool CarriedBy(const BodyRecord& part, const BodyRecord& carrier) {
    return part.applied.kinematic && part.component->Owner().IsChildOf(carrier.component->Owner());
}

struct PairKey {
    InstanceId a = 0, b = 0; // a < b
    bool trigger = false;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct Touch {
    PairKey key;
    std::size_t order = 0; // keeps equal keys in the contact cache's order
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    float minDistance = 0;
};

struct TrackedPair {
    PairKey key;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
};

struct ContactEvent {
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    Vec3 relative{0, 0, 0};             // a's velocity minus b's
    std::vector<ContactPoint> contacts; // as a sees them
};

struct RayHitRaw {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 normal;
};

} // namespace
} // namespace physics

using namespace physics;

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their boxes; we refresh them when we move them.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
        btContactSolverInfo& solverInfo = world.getSolverInfo();
        solverInfo.m_numIterations = PhysicsSettings::kSolverIterations;
        solverInfo.m_splitImpulse = PhysicsSettings::kSplitImpulse;
        solverInfo.m_splitImpulsePenetrationThreshold = PhysicsSettings::kSplitImpulsePenetration;
        // Bullet keeps the time before sleep in one global, as it does the combiners above.
        gDeactivationTime = PhysicsSettings::kTimeToSleep;
    }

    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld)
                world.removeRigidBody(b->body.get());
            b->component->record_ = nullptr;
            b->component->world_ = nullptr;
        }
        for (auto& c : colliders) {
            if (c->objectInWorld)
                world.removeCollisionObject(c->object.get());
            c->component->record_ = nullptr;
            c->component->world_ = nullptr;
        }
        bodies.clear();
        colliders.clear();
    }

    // --- registration

    BodyRecord* BodyFor(const SceneObject& start) const {
        for (const SceneObject* o = &start; o; o = o->Parent())
            for (const auto& c : o->Components())
                if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->record_)
                    return rb->record_;
        return nullptr;
    }

    void Retire(std::unique_ptr<btCollisionShape> shape) {
        if (shape)
            retired.push_back(std::move(shape));
    }

    // Wakes the bodies near an object that is about to leave or change, so that nothing sleeps
    // resting on what is no longer there. Bodies above `carrier` in the hierarchy are left alone:
    // a kinematic part follows them when they move and must not keep them awake.
    void WakeAround(const btCollisionObject& o, const SceneObject* carrier = nullptr) {
        if (!o.getBroadphaseHandle())
            return;
        struct Wake final : btBroadphaseAabbCallback {
            const btCollisionObject* self;
            const SceneObject* carrier;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (other == self || other->isStaticOrKinematicObject() || !other->hasContactResponse())
                    return true;
                const Record* r = RecordOf(other);
                if (carrier && r && r->isBody &&
                    carrier->IsChildOf(static_cast<const BodyRecord*>(r)->component->Owner()))
                    return true;
                other->activate(true);
                return true;
            }
        } wake;
        wake.self = &o;
        wake.carrier = carrier;
        const btVector3 slack(kEnterDistance * 2, kEnterDistance * 2, kEnterDistance * 2);
        broadphase.aabbTest(o.getBroadphaseHandle()->m_aabbMin - slack,
                            o.getBroadphaseHandle()->m_aabbMax + slack, wake);
    }

    void AddToWorld(BodyRecord& b) {
        const int group = b.applied.kinematic ? kKinematicSolid : kDynamicSolid;
        world.addRigidBody(b.body.get(), group, MaskOf(group));
        b.inWorld = true;
    }
    void RemoveFromWorld(BodyRecord& b) {
        if (b.inWorld)
            world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void RemoveObject(ColliderRecord& c) {
        if (c.objectInWorld) {
            if (!c.trigger)
                WakeAround(*c.object);
            world.removeCollisionObject(c.object.get());
        }
        c.objectInWorld = false;
        c.object.reset();
    }

    void Detach(ColliderRecord& c) {
        if (!c.body)
            return;
        BodyRecord& b = *c.body;
        std::erase(b.attached, &c);
        if (std::find(b.solids.begin(), b.solids.end(), &c) != b.solids.end()) {
            std::erase(b.solids, &c);
            b.shapeDirty = true;
        }
        c.body = nullptr;
    }

    // --- settings of a body

    void ApplyMassProps(BodyRecord& b) {
        btRigidBody& body = *b.body;
        if (b.applied.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            const btScalar mass = std::max(b.applied.mass, kMinMass);
            body.setMassProps(mass, b.unitInertia * mass);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body.updateInertiaTensor();
    }

    void ApplySweep(BodyRecord& b) {
        const bool sweep = b.applied.mode != CollisionDetectionMode::DISCRETE && b.sweepRadius > 0;
        b.body->setCcdMotionThreshold(sweep ? b.sweepRadius * 0.5f : 0);
        b.body->setCcdSweptSphereRadius(sweep ? b.sweepRadius : 0);
    }

    void ApplyGravity(BodyRecord& b) {
        btRigidBody& body = *b.body;
        if (b.applied.gravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    void ApplySettings(BodyRecord& b) {
        RigidBody& rb = *b.component;
        AppliedSettings& a = b.applied;
        btRigidBody& body = *b.body;
        const bool first = !a.valid;
        if (first || rb.isKinematic_ != a.kinematic) {
            const bool wasInWorld = b.inWorld;
            RemoveFromWorld(b);
            a.kinematic = rb.isKinematic_;
            a.mass = rb.mass_;
            ApplyMassProps(b);
            // Switching either way starts from rest.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.clearForces();
            if (a.kinematic)
                Rest(b);
            else if (!first)
                body.activate(true);
            if (wasInWorld)
                AddToWorld(b);
        }
        if (rb.mass_ != a.mass) {
            a.mass = rb.mass_;
            ApplyMassProps(b);
        }
        if (first || rb.drag_ != a.drag || rb.angularDrag_ != a.angularDrag || a.stepDt != stepDt) {
            a.drag = rb.drag_;
            a.angularDrag = rb.angularDrag_;
            a.stepDt = stepDt;
            body.setDamping(Damping(a.drag, stepDt), Damping(a.angularDrag, stepDt));
        }
        if (first || rb.useGravity_ != a.gravity) {
            a.gravity = rb.useGravity_;
            ApplyGravity(b);
            if (!first)
                body.activate(true);
        }
        if (first || rb.detection_ != a.mode) {
            a.mode = rb.detection_;
            ApplySweep(b);
        }
        a.valid = true;
    }

    // --- keeping Bullet in step with the scene

    void Sync() {
        for (std::size_t i = 0; i < colliders.size(); ++i)
            SyncCollider(*colliders[i]);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            SyncBody(*bodies[i]);
        retired.clear();
    }

    // Brings one body and its colliders up to date, for operations that need only it.
    void SyncOne(BodyRecord& b) {
        if (!b.built) {
            Sync(); // its colliders have not found it yet
            return;
        }
        const std::vector<ColliderRecord*> attached = b.attached;
        for (ColliderRecord* c : attached)
            SyncCollider(*c);
        SyncBody(b);
    }

    void SyncCollider(ColliderRecord& c) {
        Collider& comp = *c.component;
        const SceneObject& obj = comp.Owner();
        const std::uint64_t version = obj.TransformVersion();
        const bool moved = version != c.version;
        const bool resolved = moved || c.resolve;
        if (resolved) {
            BodyRecord* owner = BodyFor(obj);
            if (owner != c.body) {
                Detach(c);
                c.body = owner;
                if (owner) {
                    owner->attached.push_back(&c);
                    owner->shapeDirty = true;
                }
            }
            c.resolve = false;
        }

        const ColliderShape desc = comp.Shape();
        const bool hasShape = comp.HasShape();
        const bool trigger = comp.IsTrigger();
        const Vec3 scale = moved || !c.built ? obj.LossyScale() : c.scale;
        const bool geometryChanged = !c.built || hasShape != c.hasShape || desc != c.desc || scale != c.scale;
        const bool kindChanged = c.built && trigger != c.trigger;
        const bool materialChanged =
            c.built && (comp.Friction() != c.friction || comp.Bounciness() != c.bounciness);
        if (!resolved && !geometryChanged && !kindChanged && !materialChanged)
            return; // the usual case: nothing about it changed
        if (geometryChanged) {
            Retire(std::move(c.shape));
            c.desc = desc;
            c.scale = scale;
            c.hasShape = hasShape;
            if (hasShape) {
                c.geometry = MakeGeometry(desc, scale);
                c.shape = MakeShape(c.geometry);
            }
        }
        c.trigger = trigger;
        c.friction = comp.Friction();
        c.bounciness = comp.Bounciness();
        c.built = true;

        if (c.body) {
            BodyRecord& b = *c.body;
            if (moved || geometryChanged || b.shapeDirty) {
                const btTransform local =
                    ObjectPose(b.component->Owner()).inverseTimes(ColliderFrame(obj, desc));
                if (!Near(local, c.local)) {
                    c.local = local;
                    if (trigger)
                        b.triggersDirty = true;
                    else
                        b.shapeDirty = true;
                }
            }
            if (geometryChanged || kindChanged || (!trigger && materialChanged))
                b.shapeDirty = true;
        }

        const bool wantsObject = c.hasShape && c.shape && (!c.body || trigger);
        if (!wantsObject) {
            RemoveObject(c);
        } else {
            const int group = trigger ? (c.body ? kBodyTrigger : kStaticTrigger) : kStaticSolid;
            bool readd = !c.object || group != c.objectGroup || c.objectOwner != c.body;
            if (!c.object) {
                c.object = std::make_unique<btCollisionObject>();
                c.object->setUserPointer(&c);
            }
            if (geometryChanged || c.object->getCollisionShape() != c.shape.get()) {
                c.object->setCollisionShape(c.shape.get());
                readd = true;
            }
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (trigger)
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setCollisionFlags(flags);
            c.object->setFriction(c.friction);
            c.object->setRestitution(c.bounciness);
            bool posed = false;
            if (!c.body && (moved || readd)) {
                const btTransform frame = ColliderFrame(obj, desc);
                if (Finite(frame)) {
                    c.object->setWorldTransform(frame);
                    posed = true;
                }
            }
            if (c.body && (readd || moved || geometryChanged))
                c.body->triggersDirty = true;
            if (readd) {
                if (c.objectInWorld)
                    world.removeCollisionObject(c.object.get());
                world.addCollisionObject(c.object.get(), group, MaskOf(group));
                c.objectInWorld = true;
                c.objectGroup = group;
                c.objectOwner = c.body;
                // Static solids sleep: they only take part when something awake meets them.
                c.object->forceActivationState(trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
            } else if (posed) {
                world.updateSingleAabb(c.object.get());
            }
        }
        c.version = version;
    }

    void SyncBody(BodyRecord& b) {
        ApplySettings(b);
        const std::uint64_t version = b.component->Owner().TransformVersion();
        if (b.shapeDirty)
            Rebuild(b);
        else if (version != b.version)
            Teleport(b);
        if (!b.inWorld)
            AddToWorld(b);
        if (b.triggersDirty)
            UpdateTriggers(b);
        b.version = version;
    }

    void Rebuild(BodyRecord& b) {
        btRigidBody& body = *b.body;
        if (b.built && b.inWorld)
            WakeAround(body);
        RemoveFromWorld(b);

        b.solids.clear();
        for (ColliderRecord* c : b.attached)
            if (!c->trigger && c->hasShape && c->shape)
                b.solids.push_back(c);

        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = nullptr;
        b.sweepRadius = 0;
        if (b.solids.empty()) {
            compound = std::make_unique<btCompoundShape>();
            shape = compound.get();
            b.principal.setIdentity();
            b.unitInertia = btVector3(1, 1, 1) / 6;
        } else if (b.solids.size() == 1) {
            ColliderRecord& s = *b.solids[0];
            shape = s.shape.get();
            b.principal = s.local;
            shape->calculateLocalInertia(1, b.unitInertia);
            // Only single convex shapes can be swept.
            b.sweepRadius = s.geometry.inscribed;
        } else {
            btCompoundShape placed(false, static_cast<int>(b.solids.size()));
            std::vector<btScalar> masses;
            btScalar total = 0;
            for (ColliderRecord* s : b.solids) {
                placed.addChildShape(s->local, s->shape.get());
                masses.push_back(s->geometry.volume);
                total += s->geometry.volume;
            }
            for (btScalar& m : masses)
                m = total > 0 ? m / total : btScalar(1) / static_cast<btScalar>(masses.size());
            placed.calculatePrincipalAxisTransform(masses.data(), b.principal, b.unitInertia);
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
            const btTransform inverse = b.principal.inverse();
            for (ColliderRecord* s : b.solids)
                compound->addChildShape(inverse * s->local, s->shape.get());
            shape = compound.get();
        }
        b.principalInverse = b.principal.inverse();
        for (ColliderRecord* c : b.attached)
            c->child = b.principalInverse * c->local;

        body.setCollisionShape(shape);
        b.compound = std::move(compound); // after the body lets go of the old one
        ApplyMassProps(b);
        ApplySweep(b);
        const ColliderRecord* first = b.solids.empty() ? nullptr : b.solids[0];
        body.setFriction(first ? first->friction : 0.6f);
        body.setRestitution(first ? first->bounciness : 0.0f);
        PlaceAtObject(b);
        const bool changed = b.built;
        b.built = true;
        b.shapeDirty = false;
        b.triggersDirty = true;
        AddToWorld(b);
        if (changed) {
            if (b.applied.kinematic)
                WakeAround(body);
            else
                body.activate(true);
        }
    }

    // A kinematic body sleeps while nothing moves it: awake, the simulation would keep waking
    // every body resting against it.
    static void Rest(BodyRecord& b) {
        btRigidBody& body = *b.body;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
    }

    // Puts the body where its object is, without giving it any speed.
    bool PlaceAtObject(BodyRecord& b) {
        const btTransform t = ObjectPose(b.component->Owner()) * b.principal;
        if (!Finite(t)) {
            if (!b.warnedNonFinite)
                Log::Warning("Physics: the position or rotation of " + b.component->Owner().Name() +
                                 " is not a number; its body stays where it was",
                             b.component);
            b.warnedNonFinite = true;
            return false;
        }
        b.warnedNonFinite = false;
        btRigidBody& body = *b.body;
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.updateInertiaTensor();
        return true;
    }

    void Teleport(BodyRecord& b) {
        btRigidBody& body = *b.body;
        // A kinematic body does not wake by itself: wake what it leaves and what it lands on.
        const SceneObject* self = &b.component->Owner();
        if (b.applied.kinematic && b.inWorld)
            WakeAround(body, self);
        if (!PlaceAtObject(b))
            return;
        if (b.inWorld)
            world.updateSingleAabb(&body);
        if (b.applied.kinematic) {
            if (b.inWorld)
                WakeAround(body, self);
        } else {
            body.activate(true);
        }
        b.triggersDirty = true;
    }

    void UpdateTriggers(BodyRecord& b) {
        const btTransform& t = b.body->getWorldTransform();
        for (ColliderRecord* c : b.attached) {
            if (!c->trigger || !c->object)
                continue;
            c->child = b.principalInverse * c->local;
            c->object->setWorldTransform(t * c->child);
            if (c->objectInWorld)
                world.updateSingleAabb(c->object.get());
        }
        b.triggersDirty = false;
    }

    void WritePose(BodyRecord& b) {
        const btTransform t = b.body->getWorldTransform() * b.principalInverse;
        SceneObject& obj = b.component->Owner();
        obj.SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
        b.version = obj.TransformVersion();
        for (ColliderRecord* c : b.attached)
            c->version = c->component->Owner().TransformVersion();
        UpdateTriggers(b);
    }

    void ApplyMoves() {
        for (auto& rec : bodies) {
            BodyRecord& b = *rec;
            if (!b.movePosition && !b.moveRotation)
                continue;
            const btTransform current = b.body->getWorldTransform() * b.principalInverse;
            const btTransform target(b.moveRotation.value_or(current.getRotation()),
                                     b.movePosition.value_or(current.getOrigin()));
            b.movePosition.reset();
            b.moveRotation.reset();
            const btTransform t = target * b.principal;
            if (!Finite(t))
                continue;
            btRigidBody& body = *b.body;
            body.setWorldTransform(t);
            // A kinematic body keeps its last pose as the start of the sweep, which gives it the
            // speed that carries what it touches.
            if (!b.applied.kinematic)
                body.setInterpolationWorldTransform(t);
            world.updateSingleAabb(&body);
            body.activate(true);
            b.moved = true;
            UpdateTriggers(b); // its triggers meet the world where it is going
        }
    }

    // --- contacts

    btVector3 VelocityAt(const ColliderRecord& c, const btVector3& p, bool beforeStep) const {
        if (!c.body || !c.body->inWorld)
            return btVector3(0, 0, 0);
        const BodyRecord& b = *c.body;
        const btRigidBody& body = *b.body;
        const bool usePre = beforeStep && !b.applied.kinematic;
        const btVector3 lin = usePre ? b.preLinear : body.getLinearVelocity();
        const btVector3 ang = usePre ? b.preAngular : body.getAngularVelocity();
        return lin + ang.cross(p - body.getCenterOfMassPosition());
    }

    static bool Reports(const ColliderRecord& a, const ColliderRecord& b) {
        if (a.trigger || b.trigger)
            return true;
        // Collisions need something that the simulation moves.
        return (a.body && !a.body->applied.kinematic) || (b.body && !b.body->applied.kinematic);
    }

    void CollectTouches() {
        touches.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0 || world.IsPredictive(m))
                continue;
            const Record* r0 = RecordOf(m->getBody0());
            const Record* r1 = RecordOf(m->getBody1());
            if (SingleCollider(r0) && SingleCollider(r1)) {
                // The usual case: one pair for the whole manifold.
                ColliderRecord* c0 = ColliderOf(r0, -1);
                ColliderRecord* c1 = ColliderOf(r1, -1);
                if (!c0 || !c1 || c0 == c1 || !Reports(*c0, *c1))
                    continue;
                btScalar nearest = m->getContactPoint(0).getDistance();
                for (int j = 1; j < points; ++j)
                    nearest = std::min(nearest, m->getContactPoint(j).getDistance());
                AddTouch(c0, c1, m, nearest);
                continue;
            }
            ColliderRecord* last0 = nullptr;
            ColliderRecord* last1 = nullptr;
            bool lastKept = false;
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRecord* c0 = ColliderOf(r0, pt.m_index0);
                ColliderRecord* c1 = ColliderOf(r1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1)
                    continue;
                if (c0 == last0 && c1 == last1) {
                    if (lastKept)
                        touches.back().minDistance = std::min(touches.back().minDistance, pt.getDistance());
                    continue;
                }
                last0 = c0;
                last1 = c1;
                lastKept = Reports(*c0, *c1);
                if (!lastKept)
                    continue;
                AddTouch(c0, c1, m, pt.getDistance());
            }
        }
        std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
            return x.key < y.key || (x.key == y.key && x.order < y.order);
        });
    }

    void AddTouch(ColliderRecord* c0, ColliderRecord* c1, const btPersistentManifold* m, float distance) {
        const InstanceId id0 = c0->component->GetInstanceID();
        const InstanceId id1 = c1->component->GetInstanceID();
        Touch t;
        t.key = {std::min(id0, id1), std::max(id0, id1), c0->trigger || c1->trigger};
        t.order = touches.size();
        t.a = id0 < id1 ? c0 : c1;
        t.b = id0 < id1 ? c1 : c0;
        t.manifold = m;
        t.minDistance = distance;
        touches.push_back(t);
    }

    TrackedPair Track(const Touch& t) const {
        TrackedPair p;
        p.key = t.key;
        p.a = Ref<Collider>(t.a->component);
        p.b = Ref<Collider>(t.b->component);
        p.bodyA = Ref<RigidBody>(t.a->body ? t.a->body->component : nullptr);
        p.bodyB = Ref<RigidBody>(t.b->body ? t.b->body->component : nullptr);
        return p;
    }

    ContactEvent Enter(const TrackedPair& pair, std::size_t from, std::size_t to) const {
        ContactEvent e;
        e.enter = true;
        e.trigger = pair.key.trigger;
        e.a = pair.a;
        e.b = pair.b;
        e.bodyA = pair.bodyA;
        e.bodyB = pair.bodyB;
        const ColliderRecord* a = touches[from].a;
        const ColliderRecord* b = touches[from].b;
        float deepest = BT_LARGE_FLOAT;
        btVector3 deepestPoint(0, 0, 0);
        std::vector<const btPersistentManifold*> seen;
        for (std::size_t i = from; i < to; ++i) {
            const btPersistentManifold* m = touches[i].manifold;
            // One manifold can hold several runs of the same pair.
            if (std::find(seen.begin(), seen.end(), m) != seen.end())
                continue;
            seen.push_back(m);
            const Record* r0 = RecordOf(m->getBody0());
            const Record* r1 = RecordOf(m->getBody1());
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                const ColliderRecord* c0 = ColliderOf(r0, pt.m_index0);
                const ColliderRecord* c1 = ColliderOf(r1, pt.m_index1);
                bool aFirst;
                if (c0 == a && c1 == b)
                    aFirst = true;
                else if (c0 == b && c1 == a)
                    aFirst = false;
                else
                    continue;
                const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                // Bullet's normal points from the manifold's second body to its first.
                const btVector3 normal = aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                e.contacts.push_back({ToVec(point), ToVec(normal), pt.getDistance()});
                if (pt.getDistance() < deepest) {
                    deepest = pt.getDistance();
                    deepestPoint = point;
                }
            }
        }
        if (!e.contacts.empty())
            e.relative = ToVec(VelocityAt(*a, deepestPoint, true) - VelocityAt(*b, deepestPoint, true));
        return e;
    }

    ContactEvent Exit(TrackedPair& pair) const {
        ContactEvent e;
        e.enter = false;
        e.trigger = pair.key.trigger;
        auto velocity = [](const Ref<RigidBody>& r) {
            const RigidBody* body = r.Get();
            return body && body->InWorld() ? body->Velocity() : Vec3(0);
        };
        e.relative = velocity(pair.bodyA) - velocity(pair.bodyB);
        e.a = std::move(pair.a);
        e.b = std::move(pair.b);
        e.bodyA = std::move(pair.bodyA);
        e.bodyB = std::move(pair.bodyB);
        return e;
    }

    void UpdatePairs() {
        CollectTouches();
        events.clear();
        next.clear();
        std::size_t i = 0, j = 0;
        while (i < pairs.size() || j < touches.size()) {
            if (j == touches.size() || (i < pairs.size() && pairs[i].key < touches[j].key)) {
                events.push_back(Exit(pairs[i]));
                ++i;
                continue;
            }
            std::size_t k = j;
            float nearest = BT_LARGE_FLOAT;
            while (k < touches.size() && touches[k].key == touches[j].key) {
                nearest = std::min(nearest, touches[k].minDistance);
                ++k;
            }
            if (i < pairs.size() && pairs[i].key == touches[j].key) {
                next.push_back(std::move(pairs[i]));
                ++i;
            } else if (nearest <= kEnterDistance) {
                next.push_back(Track(touches[j]));
                events.push_back(Enter(next.back(), j, k));
            }
            j = k;
        }
        pairs.swap(next);
        next.clear();
    }

    // Calls the callbacks of one side: the components of its collider's object and of its body's
    // object, each object once. Anything may be destroyed or disabled by the calls before.
    static void Deliver(const ContactEvent& e, bool sideA) {
        Collider* self = (sideA ? e.a : e.b).Get();
        const Ref<Collider>& otherRef = sideA ? e.b : e.a;
        if (!self || !otherRef)
            return;
        RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).Get();
        std::vector<Ref<Component>> targets;
        auto gather = [&](const SceneObject& o) {
            for (const auto& c : o.Components())
                targets.emplace_back(c.get());
        };
        gather(self->Owner());
        if (selfBody && &selfBody->Owner() != &self->Owner())
            gather(selfBody->Owner());

        if (e.trigger) {
            for (const Ref<Component>& ref : targets) {
                Component* c = ref.Get();
                Collider* other = otherRef.Get();
                if (!c || !other || !c->IsActiveAndEnabled())
                    continue;
                if (e.enter)
                    c->OnTriggerEnter(*other);
                else
                    c->OnTriggerExit(*other);
            }
            return;
        }
        Collision collision;
        collision.collider = otherRef;
        collision.body = sideA ? e.bodyB : e.bodyA;
        if (RigidBody* b = collision.body.Get())
            collision.object = Ref<SceneObject>(&b->Owner());
        else
            collision.object = Ref<SceneObject>(&otherRef->Owner());
        collision.thisCollider = Ref<Collider>(self);
        collision.relativeVelocity = sideA ? e.relative : -e.relative;
        collision.contacts = e.contacts;
        if (!sideA)
            for (ContactPoint& p : collision.contacts)
                p.normal = -p.normal;
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled())
                continue;
            if (e.enter)
                c->OnCollisionEnter(collision);
            else
                c->OnCollisionExit(collision);
        }
    }

    void Dispatch() {
        // The callbacks may step nothing but may do anything else, including queries that reuse
        // the scratch lists: work on our own copy.
        std::vector<ContactEvent> todo;
        todo.swap(events);
        for (const ContactEvent& e : todo) {
            Deliver(e, true);
            Deliver(e, false);
        }
    }

    void Step(float dt) {
        if (dt != stepDt && dt > 0)
            stepDt = dt;
        Sync();
        ApplyMoves();
        for (auto& rec : bodies) {
            BodyRecord& b = *rec;
            b.activeBefore = b.body->isActive();
            b.preLinear = b.body->getLinearVelocity();
            b.preAngular = b.body->getAngularVelocity();
            b.written = false;
        }
        world.stepSimulation(dt, 0, dt);
        for (auto& rec : bodies) {
            BodyRecord& b = *rec;
            const bool write = b.applied.kinematic ? b.moved : (b.activeBefore || b.body->isActive());
            if (b.applied.kinematic && !b.moved && b.body->isActive())
                Rest(b); // it was not moved this step
            b.moved = false;
            if (write) {
                WritePose(b);
                b.written = true;
            }
        }
        // A body written before its parent's body moved again with it: put it back.
        for (auto& rec : bodies)
            if (rec->written && rec->component->Owner().TransformVersion() != rec->version)
                WritePose(*rec);
        UpdatePairs();
        Dispatch();
    }

    // --- queries

    Vec3 ClosestPoint(ColliderRecord& c, const btVector3& p) const {
        if (!c.shape)
            return ToVec(p);
        const btTransform frame = ShapeFrame(c);
        return ToVec(ClosestOn(c.geometry, c.shape.get(), frame, p));
    }

    btTransform ShapeFrame(const ColliderRecord& c) const {
        if (c.body && !c.trigger)
            return c.body->body->getWorldTransform() * c.child;
        if (c.object)
            return c.object->getWorldTransform();
        return ColliderFrame(c.component->Owner(), c.desc);
    }

    std::vector<Ref<Collider>> Overlap(const Vec3& center, float radius, QueryTriggers triggers) {
        if (!(radius > 0) || !std::isfinite(radius) || !Finite(center))
            return {};
        Sync();
        struct Gather final : btBroadphaseAabbCallback {
            std::vector<const btCollisionObject*> objects;
            bool process(const btBroadphaseProxy* proxy) override {
                objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } gather;
        const btVector3 c = ToBt(center);
        const btVector3 r(radius, radius, radius);
        broadphase.aabbTest(c - r, c + r, gather);
        std::vector<ColliderRecord*> found;
        auto test = [&](ColliderRecord* col) {
            if (triggers == QueryTriggers::IGNORE && col->trigger)
                return;
            const Vec3 q = ClosestPoint(*col, c);
            if (glm::dot(q - center, q - center) <= radius * radius)
                found.push_back(col);
        };
        for (const btCollisionObject* o : gather.objects) {
            const Record* rec = RecordOf(o);
            if (!rec)
                continue;
            if (rec->isBody) {
                for (ColliderRecord* s : static_cast<const BodyRecord*>(rec)->solids)
                    test(s);
            } else {
                test(const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(rec)));
            }
        }
        std::sort(found.begin(), found.end(), [](const ColliderRecord* x, const ColliderRecord* y) {
            return x->component->GetInstanceID() < y->component->GetInstanceID();
        });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<Ref<Collider>> out;
        out.reserve(found.size());
        for (ColliderRecord* f : found)
            out.emplace_back(f->component);
        return out;
    }

    std::vector<RaycastHit> Rays(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 QueryTriggers triggers) {
        const float dirLength = glm::length(direction);
        if (!Finite(origin) || !std::isfinite(dirLength) || dirLength < 1e-12f || !(maxDistance > 0))
            return {};
        const Vec3 dir = direction / dirLength;
        const float length = std::min(maxDistance, kMaxRayLength);
        Sync();
        struct Gather final : btCollisionWorld::RayResultCallback {
            std::vector<RayHitRaw> hits;
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                const btVector3 normal =
                    normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                hits.push_back({r.m_collisionObject,
                                r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                                r.m_hitFraction, normal});
                m_collisionObject = r.m_collisionObject;
                return m_closestHitFraction; // keep every hit
            }
        } gather;
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(origin + dir * length);
        world.rayTest(from, to, gather);

        struct Found {
            ColliderRecord* collider;
            RayHitRaw raw;
        };
        std::vector<Found> found;
        for (const RayHitRaw& h : gather.hits) {
            ColliderRecord* c = ColliderOf(RecordOf(h.object), h.child);
            if (!c || (triggers == QueryTriggers::IGNORE && c->trigger))
                continue;
            auto it =
                std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
            if (it == found.end())
                found.push_back({c, h});
            else if (h.fraction < it->raw.fraction)
                it->raw = h;
        }
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            if (x.raw.fraction != y.raw.fraction)
                return x.raw.fraction < y.raw.fraction;
            return x.collider->component->GetInstanceID() < y.collider->component->GetInstanceID();
        });
        std::vector<RaycastHit> out;
        out.reserve(found.size());
        for (const Found& f : found) {
            RaycastHit hit;
            hit.collider = Ref<Collider>(f.collider->component);
            if (f.collider->body) {
                hit.body = Ref<RigidBody>(f.collider->body->component);
                hit.object = Ref<SceneObject>(&f.collider->body->component->Owner());
            } else {
                hit.object = Ref<SceneObject>(&f.collider->component->Owner());
            }
            hit.distance = f.raw.fraction * length;
            hit.point = origin + dir * hit.distance;
            btVector3 n = f.raw.normal;
            if (n.length2() > 0)
                n.normalize();
            hit.normal = ToVec(n);
            out.push_back(std::move(hit));
        }
        return out;
    }

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;
    Vec3 gravity{0, -9.81f, 0};
    float stepDt = 0.02f;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    // Shapes a body may still point at until the next sync rebuilds it.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<TrackedPair> pairs; // touching now, sorted by key
    std::vector<TrackedPair> next;
    std::vector<Touch> touches;
    std::vector<ContactEvent> events;
};

// --- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Warning("Physics: gravity must be a finite vector");
        return;
    }
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (auto& b : impl_->bodies) {
        impl_->ApplyGravity(*b);
        if (!b->applied.kinematic)
            b->body->activate(true);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0))
        return;
    impl_->Step(dt);
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    if (auto* body = dynamic_cast<RigidBody*>(&component); body && body->world_ == this)
        RemoveBody(*body);
    else if (auto* collider = dynamic_cast<Collider*>(&component); collider && collider->world_ == this)
        RemoveCollider(*collider);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                       QueryTriggers triggers) {
    return impl_->Overlap(center, radius, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 QueryTriggers triggers) {
    return impl_->Rays(origin, direction, maxDistance, triggers);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           QueryTriggers triggers) {
    std::vector<RaycastHit> hits = impl_->Rays(origin, direction, maxDistance, triggers);
    if (hits.empty())
        return false;
    hit = std::move(hits.front());
    return true;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}

// --- registration

void PhysicsWorld::AddBody(RigidBody& rb) {
    if (rb.record_)
        return;
    Impl& m = *impl_;
    auto rec = std::make_unique<BodyRecord>();
    rec->component = &rb;
    rec->slot = m.bodies.size();
    rec->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, rec->compound.get(), btVector3(1, 1, 1) / 6);
    info.m_friction = 0.6f;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setSleepingThresholds(PhysicsSettings::kLinearSleep, PhysicsSettings::kAngularSleep);
    rb.record_ = rec.get();
    rb.world_ = this;
    m.ApplySettings(*rec);
    if (Finite(rb.velocity_))
        rec->body->setLinearVelocity(ToBt(rb.velocity_));
    if (Finite(rb.angularVelocity_))
        rec->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    m.bodies.push_back(std::move(rec));
    // Colliders below may have been static or with a body further up until now.
    for (Collider* c : rb.Owner().GetComponentsInChildren<Collider>())
        if (c->record_ && c->world_ == this)
            c->record_->resolve = true;
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec)
        return;
    Impl& m = *impl_;
    if (rec->inWorld)
        m.WakeAround(*rec->body);
    m.RemoveFromWorld(*rec);
    for (ColliderRecord* c : rec->attached) {
        c->body = nullptr;
        c->resolve = true;
        c->objectOwner = nullptr;
        c->objectGroup = 0; // its trigger object goes back in as a static one
    }
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    rb.velocity_ = Vec3(0);
    rb.angularVelocity_ = Vec3(0);
    const std::size_t slot = rec->slot;
    std::swap(m.bodies[slot], m.bodies.back());
    m.bodies[slot]->slot = slot;
    m.bodies.pop_back();
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.record_)
        return;
    Impl& m = *impl_;
    auto rec = std::make_unique<ColliderRecord>();
    rec->component = &c;
    rec->slot = m.colliders.size();
    c.record_ = rec.get();
    c.world_ = this;
    m.colliders.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec)
        return;
    Impl& m = *impl_;
    m.RemoveObject(*rec);
    m.Detach(*rec);
    m.Retire(std::move(rec->shape));
    c.record_ = nullptr;
    c.world_ = nullptr;
    const std::size_t slot = rec->slot;
    std::swap(m.colliders[slot], m.colliders.back());
    m.colliders[slot]->slot = slot;
    m.colliders.pop_back();
}

bool PhysicsWorld::ColliderInWorld(const Collider& c) const {
    const ColliderRecord* rec = c.record_;
    if (!rec)
        return false;
    if (!rec->built)
        return c.HasShape();
    return rec->hasShape && rec->shape != nullptr;
}

Vec3 PhysicsWorld::ClosestPoint(const Collider& c, const Vec3& point) {
    impl_->Sync();
    if (c.record_ && c.record_->shape)
        return impl_->ClosestPoint(*c.record_, ToBt(point));
    return ClosestPointDetached(c, point);
}

Vec3 PhysicsWorld::ClosestPointDetached(const Collider& c, const Vec3& point) {
    if (!c.HasShape() || !Finite(point))
        return point;
    const ColliderShape desc = c.Shape();
    const Geometry g = MakeGeometry(desc, c.Owner().LossyScale());
    const std::unique_ptr<btCollisionShape> shape = g.kind == ShapeKind::CONVEX ? MakeShape(g) : nullptr;
    return ToVec(ClosestOn(g, shape.get(), ColliderFrame(c.Owner(), desc), ToBt(point)));
}

// --- bodies

void PhysicsWorld::ApplySettings(RigidBody& rb) {
    if (rb.record_)
        impl_->ApplySettings(*rb.record_);
}

Vec3 PhysicsWorld::Velocity(const RigidBody& rb) const {
    return ToVec(rb.record_->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(RigidBody& rb, const Vec3& v) {
    btRigidBody& body = *rb.record_->body;
    body.setLinearVelocity(ToBt(v));
    if (v != Vec3(0) && !rb.record_->applied.kinematic)
        body.activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(const RigidBody& rb) const {
    return ToVec(rb.record_->body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(RigidBody& rb, const Vec3& w) {
    btRigidBody& body = *rb.record_->body;
    body.setAngularVelocity(ToBt(w));
    if (w != Vec3(0) && !rb.record_->applied.kinematic)
        body.activate(true);
}

Vec3 PhysicsWorld::WorldCenterOfMass(RigidBody& rb) {
    impl_->SyncOne(*rb.record_);
    return ToVec(rb.record_->body->getCenterOfMassPosition());
}

void PhysicsWorld::AddForce(RigidBody& rb, const Vec3& force, ForceMode mode) {
    BodyRecord& b = *rb.record_;
    if (b.applied.kinematic || !Finite(force))
        return;
    btRigidBody& body = *b.body;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::FORCE:
        body.applyCentralForce(f);
        break;
    case ForceMode::ACCELERATION:
        body.applyCentralForce(f * std::max(b.applied.mass, kMinMass));
        break;
    case ForceMode::IMPULSE:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VELOCITY_CHANGE:
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
    body.activate(true);
}

namespace {
void ApplyForceAt(BodyRecord& b, const btVector3& f, const btVector3& position, ForceMode mode) {
    btRigidBody& body = *b.body;
    const btScalar mass = std::max(b.applied.mass, kMinMass);
    const btVector3 rel = position - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::FORCE:
        body.applyForce(f, rel);
        break;
    case ForceMode::ACCELERATION:
        body.applyForce(f * mass, rel);
        break;
    case ForceMode::IMPULSE:
        body.applyImpulse(f, rel);
        break;
    case ForceMode::VELOCITY_CHANGE:
        body.applyImpulse(f * mass, rel);
        break;
    }
    body.activate(true);
}
} // namespace

void PhysicsWorld::AddForceAtPosition(RigidBody& rb, const Vec3& force, const Vec3& position,
                                      ForceMode mode) {
    BodyRecord& b = *rb.record_;
    if (b.applied.kinematic || !Finite(force) || !Finite(position))
        return;
    impl_->SyncOne(b);
    ApplyForceAt(b, ToBt(force), ToBt(position), mode);
}

void PhysicsWorld::AddTorque(RigidBody& rb, const Vec3& torque, ForceMode mode) {
    BodyRecord& b = *rb.record_;
    if (b.applied.kinematic || !Finite(torque))
        return;
    impl_->SyncOne(b); // the inertia comes from the shape
    btRigidBody& body = *b.body;
    const btVector3 t = ToBt(torque);
    // The world inertia times t, for the modes that ignore mass.
    auto inertiaTimes = [&](const btVector3& v) {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 inv = body.getInvInertiaDiagLocal();
        btVector3 local = basis.transpose() * v;
        for (int i = 0; i < 3; ++i)
            local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
        return basis * local;
    };
    switch (mode) {
    case ForceMode::FORCE:
        body.applyTorque(t);
        break;
    case ForceMode::ACCELERATION:
        body.applyTorque(inertiaTimes(t));
        break;
    case ForceMode::IMPULSE:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VELOCITY_CHANGE:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void PhysicsWorld::AddExplosionForce(RigidBody& rb, float force, const Vec3& center, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRecord& b = *rb.record_;
    if (b.applied.kinematic || !Finite(center) || !std::isfinite(force) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier))
        return;
    Impl& m = *impl_;
    m.SyncOne(b);
    const btVector3 c = ToBt(center);
    btVector3 at = b.body->getCenterOfMassPosition();
    btScalar best = BT_LARGE_FLOAT;
    for (ColliderRecord* s : b.solids) {
        const btVector3 q = ToBt(m.ClosestPoint(*s, c));
        const btScalar d = (q - c).length2();
        if (d < best) {
            best = d;
            at = q;
        }
    }
    const float distance = (at - c).length();
    if (radius > 0 && distance > radius)
        return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    const btVector3 lowered = c - btVector3(0, upwardsModifier, 0);
    btVector3 dir = at - lowered;
    if (dir.length2() < 1e-12f)
        dir = b.body->getCenterOfMassPosition() - lowered;
    if (dir.length2() < 1e-12f)
        dir = btVector3(0, 1, 0);
    dir.normalize();
    ApplyForceAt(b, dir * (force * falloff), at, mode);
}

void PhysicsWorld::MovePosition(RigidBody& rb, const Vec3& position) {
    if (!Finite(position))
        return;
    rb.record_->movePosition = ToBt(position);
}

void PhysicsWorld::MoveRotation(RigidBody& rb, const Quat& rotation) {
    const Quat q = glm::normalize(rotation);
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return;
    rb.record_->moveRotation = ToBt(q);
}

void PhysicsWorld::Sleep(RigidBody& rb) {
    btRigidBody& body = *rb.record_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(RigidBody& rb) {
    rb.record_->body->activate(true);
}

bool PhysicsWorld::IsSleeping(const RigidBody& rb) const {
    return rb.record_->body->getActivationState() == ISLAND_SLEEPING;
}

// --- queries through the scene

namespace Physics {

std::vector<Ref<Collider>> OverlapSphere(Scene& scene, const Vec3& center, float radius,
                                         QueryTriggers triggers) {
    return scene.System<PhysicsWorld>().OverlapSphere(center, radius, triggers);
}

bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             QueryTriggers triggers) {
    return scene.System<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance, triggers);
}

std::vector<RaycastHit> RaycastAll(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                                   QueryTriggers triggers) {
    return scene.System<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, triggers);
}

Vec3 Gravity(Scene& scene) {
    return scene.System<PhysicsWorld>().Gravity();
}

void SetGravity(Scene& scene, const Vec3& gravity) {
    scene.System<PhysicsWorld>().SetGravity(gravity);
}

} // namespace Physics

} // namespace sb
