/*
 * Answers sphere overlaps and ray casts against a scene's colliders. Each query on the world turns
 * away unusable input, takes in pending scene changes with Sync unless a query batch is open, and
 * lets Bullet gather candidates, which are mapped back to collider records through RecordOf.
 * Overlap and Rays then reduce these to one entry per collider in a repeatable order, while
 * RayMeets only answers yes or no and filters during Bullet's walk. The functions in the Physics
 * namespace pass calls on to the scene's PhysicsWorld, and QueryBatch keeps a batch open for its
 * lifetime.
 */
#include "engine/physics/internal/WorldImpl.h"

#include "engine/physics/internal/Conversions.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb {

using namespace physics;

namespace {

// Rays longer than this are cut, so hit distances keep their precision.
constexpr float kMaxRayLength = 1000.0f;

// One hit as Bullet reports it, before it is matched to a collider. `fraction` is the share of the
// ray's length at the hit, `normal` is in world axes, and `child` is -1 when Bullet gave no shape
// info.
struct RayHitRaw {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 normal;
};

} // namespace

Vec3 PhysicsWorld::Impl::ClosestPoint(ColliderRecord& c, const btVector3& p) const {
    // Without a shape there is no surface to measure, so the point comes back unchanged.
    if (!c.shape)
        return ToVec(p);
    const btTransform frame = ShapeFrame(c);
    return ToVec(ClosestOn(c.geometry, c.shape.get(), frame, p));
}

// Where the collider's shape stands in the world. A solid collider of a body has its place inside
// the body's shape, so its frame is the body's transform times its own offset. A trigger does not
// take that path even when it has a body: it uses its own Bullet object, and with no such object
// the frame is worked out from the scene object.
btTransform PhysicsWorld::Impl::ShapeFrame(const ColliderRecord& c) const {
    if (c.body && !c.trigger)
        return c.body->body->getWorldTransform() * c.child;
    if (c.object)
        return c.object->getWorldTransform();
    return ColliderFrame(c.component->Owner(), c.desc);
}

std::vector<Ref<Collider>> PhysicsWorld::Impl::Overlap(const Vec3& center, float radius,
                                                       QueryTriggers triggers) {
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(center))
        return {};
    if (queryBatches == 0)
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
    // The broadphase compares boxes only, so this is a first sieve. With radius 2, a small
    // collider near offset (1.5, 1.5, 1.5) lies in the box, yet its squared distance 6.75 exceeds
    // 4 and `test` drops it.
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
        // A body is one broadphase object for all its solid colliders, so each is measured by
        // itself: the body's box may meet the sphere where only some of them, or none, do.
        if (rec->isBody) {
            for (ColliderRecord* s : static_cast<const BodyRecord*>(rec)->solids)
                test(s);
        } else {
            test(const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(rec)));
        }
    }
    // Sorting by id makes the result independent of broadphase order and puts equal entries side
    // by side, which std::unique needs to remove them.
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

std::vector<RaycastHit> PhysicsWorld::Impl::Rays(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 QueryTriggers triggers) {
    const float dirLength = glm::length(direction);
    // The direction need not be unit length, but one near zero can't be normalized. An infinite
    // maxDistance passes and is cut to kMaxRayLength below; NaN fails the comparison.
    if (!Finite(origin) || !std::isfinite(dirLength) || dirLength < 1e-12f || !(maxDistance > 0))
        return {};
    const Vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayLength);
    if (queryBatches == 0)
        Sync();
    struct Gather final : btCollisionWorld::RayResultCallback {
        std::vector<RayHitRaw> hits;
        // Accepts every proxy, bypassing Bullet's group and mask filter; unwanted triggers are
        // dropped after the test instead.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // For a compound shape Bullet passes the child's index in m_triangleIndex, which
            // ColliderOf later uses to find the collider that was hit.
            hits.push_back({r.m_collisionObject,
                            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1, r.m_hitFraction,
                            normal});
            m_collisionObject = r.m_collisionObject;
            // m_closestHitFraction is never lowered here, so returning it doesn't shorten the ray
            // and colliders behind the first hit are still reported.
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
        // A collider may be reported more than once; only its nearest hit is kept.
        auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
        if (it == found.end())
            found.push_back({c, h});
        else if (h.fraction < it->raw.fraction)
            it->raw = h;
    }
    // Nearest first, with equal fractions ordered by id so the same scene gives the same list.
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
        // The fraction refers to the cut ray, not to maxDistance: asked for 5000, the ray is 1000
        // long and a fraction of 0.25 means 250.
        hit.distance = f.raw.fraction * length;
        hit.point = origin + dir * hit.distance;
        btVector3 n = f.raw.normal;
        // A zero normal is left as it is, since normalizing would divide by zero.
        if (n.length2() > 0)
            n.normalize();
        hit.normal = ToVec(n);
        out.push_back(std::move(hit));
    }
    return out;
}

// Tells whether the ray hits a collider whose object `counts` accepts. The predicate is called in
// the middle of Bullet's broadphase walk, so it must not change the world, and it may be asked
// about objects the ray then misses. It must hold a callable, as calling an empty std::function
// throws.
bool PhysicsWorld::Impl::RayMeets(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  QueryTriggers triggers,
                                  const std::function<bool(const SceneObject&)>& counts) {
    const float dirLength = glm::length(direction);
    if (!Finite(origin) || !std::isfinite(dirLength) || dirLength < 1e-12f || !(maxDistance > 0))
        return false;
    const Vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayLength);
    if (queryBatches == 0)
        Sync();
    // The test runs in the broadphase, before Bullet's exact ray test: what does not count costs
    // no more than its box.
    struct Meet final : btCollisionWorld::RayResultCallback {
        const std::function<bool(const SceneObject&)>* counts = nullptr;
        QueryTriggers triggers = QueryTriggers::COLLIDE;
        bool met = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Record* rec = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!rec)
                return false;
            // The trigger setting isn't consulted for a body's record, which stands for its solid
            // colliders; triggers arrive with collider records of their own.
            if (rec->isBody)
                return (*counts)(static_cast<const BodyRecord*>(rec)->component->Owner());
            const auto* c = static_cast<const ColliderRecord*>(rec);
            if (triggers == QueryTriggers::IGNORE && c->trigger)
                return false;
            // A collider with a body is judged by the body's object, matching what Rays reports as
            // the hit object.
            return (*counts)(c->body ? c->body->component->Owner() : c->component->Owner());
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
            // A hit that leads to no collider doesn't count; returning the unchanged fraction lets
            // the search go on.
            if (!ColliderOf(RecordOf(r.m_collisionObject),
                            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1))
                return m_closestHitFraction;
            met = true;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = 0; // one is enough: Bullet stops there
            return 0;
        }
    } meet;
    meet.counts = &counts;
    meet.triggers = triggers;
    world.rayTest(ToBt(origin), ToBt(origin + dir * length), meet);
    return meet.met;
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

bool RaycastAny(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                const std::function<bool(const SceneObject&)>& counts, QueryTriggers triggers) {
    return scene.System<PhysicsWorld>().RaycastAny(origin, direction, maxDistance, counts, triggers);
}

// Open for as long as this object lives. It refers to the world without owning it, so it must end
// before the world does. Objects moved by code in the meantime may be found at their old place,
// because queries skip Sync while a batch is open.
QueryBatch::QueryBatch(Scene& scene) : world_(scene.System<PhysicsWorld>()) {
    world_.BeginQueryBatch();
}

QueryBatch::~QueryBatch() {
    world_.EndQueryBatch();
}

Vec3 Gravity(Scene& scene) {
    return scene.System<PhysicsWorld>().Gravity();
}

void SetGravity(Scene& scene, const Vec3& gravity) {
    scene.System<PhysicsWorld>().SetGravity(gravity);
}

} // namespace Physics

} // namespace sb
