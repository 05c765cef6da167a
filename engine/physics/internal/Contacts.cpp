#include "engine/physics/internal/WorldImpl.h"

#include "engine/base/Graveyard.h"
#include "engine/physics/internal/Conversions.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb {

using namespace physics;

// Contact tracking. Bullet keeps a manifold of contact points for every pair of objects whose boxes
// overlap; we turn them into enter and exit events per pair of colliders (a compound body's
// manifold may hold several pairs, a pair may span several manifolds).
//
// The pairs touching now are kept in a table by key (the two colliders' instance ids and whether
// it is a trigger pair). Each step walks the manifolds of pairs with a body that moved (awake before
// or after the step): a point of a tracked pair marks it seen; a pair not tracked yet enters once
// its nearest point comes within kEnterDistance. A tracked pair that was not seen exits, unless
// both its sides were at rest through the step: Bullet leaves the manifolds of sleeping pairs as
// they are, so such a pair still touches. When bodies or colliders came, went or jumped since the
// last step, every manifold is walked and every unseen pair exits. A world at rest costs nothing
// here. A tracked pair is found through its manifold's place in the dispatcher's list while that
// holds, by its key otherwise; only the touches of new pairs are sorted, to group them. The sweep's
// speculative manifolds are no contacts and are passed over. Events go out ordered by key, so that
// the same inputs give the same calls.

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    speculative.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const auto* record = static_cast<const Record*>(body->getUserPointer());
        if (record && record->isBody &&
            static_cast<const BodyRecord*>(record)->applied.mode ==
                CollisionDetectionMode::CONTINUOUS_SPECULATIVE)
            speculative.push_back(body);
    }
    if (!speculative.empty())
        createPredictiveContactsInternal(speculative.data(), static_cast<int>(speculative.size()), timeStep);
}

btVector3 PhysicsWorld::Impl::VelocityAt(const ColliderRecord& c, const btVector3& p, bool beforeStep) const {
    if (!c.body || !c.body->inWorld)
        return btVector3(0, 0, 0);
    const BodyRecord& b = *c.body;
    const btRigidBody& body = *b.body;
    btVector3 lin = body.getLinearVelocity();
    btVector3 ang = body.getAngularVelocity();
    if (beforeStep && !b.applied.kinematic) {
        const bool captured = b.preStep == stepIndex;
        lin = captured ? b.preLinear : btVector3(0, 0, 0);
        ang = captured ? b.preAngular : btVector3(0, 0, 0);
    }
    return lin + ang.cross(p - body.getCenterOfMassPosition());
}

bool PhysicsWorld::Impl::Reports(const ColliderRecord& a, const ColliderRecord& b) {
    if (a.trigger || b.trigger)
        return true;
    // Collisions need something that the simulation moves.
    return (a.body && !a.body->applied.kinematic) || (b.body && !b.body->applied.kinematic);
}

bool PhysicsWorld::Impl::Lively(const BodyRecord* b) const {
    return b && ((b->preStep == stepIndex && b->activeBefore) || b->body->isActive());
}

bool PhysicsWorld::Impl::AtRest(const TrackedPair& pair) const {
    auto still = [&](PhysicsHandle h) {
        if (!h)
            return true; // static
        const BodyRecord* b = bodies.Get(h);
        return b && !Lively(b);
    };
    return still(pair.recordA) && still(pair.recordB);
}

void PhysicsWorld::Impl::CollectTouches(bool all) {
    touches.clear();
    predictive.clear();
    const auto& sweeps = world.PredictiveManifolds();
    for (int i = 0; i < sweeps.size(); ++i)
        predictive.push_back(sweeps[i]);
    std::sort(predictive.begin(), predictive.end());
    const int count = dispatcher.getNumManifolds();
    if (manifoldPairs.size() < static_cast<std::size_t>(count))
        manifoldPairs.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        if (!predictive.empty() && std::binary_search(predictive.begin(), predictive.end(), m))
            continue;
        if (!all) {
            // Nothing came or went since the last walk: a manifold in the same place between the
            // same objects is the pair it was, still touching, whether its sides moved or not.
            const ManifoldPair& known = manifoldPairs[static_cast<std::size_t>(i)];
            if (known.manifold == m && known.body0 == m->getBody0() && known.body1 == m->getBody1() &&
                known.pair < pairs.size() && pairs[known.pair].key == known.key) {
                pairs[known.pair].seen = stepIndex;
                continue;
            }
            if (!Lively(m->getBody0()) && !Lively(m->getBody1()))
                continue; // a pair at rest: as it was
        }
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
            AddTouch(c0, c1, m, i, nearest);
            continue;
        }
        ColliderRecord* last0 = nullptr;
        ColliderRecord* last1 = nullptr;
        bool lastAdded = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* c0 = ColliderOf(r0, pt.m_index0);
            ColliderRecord* c1 = ColliderOf(r1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            if (c0 == last0 && c1 == last1) {
                if (lastAdded)
                    touches.back().minDistance = std::min(touches.back().minDistance, pt.getDistance());
                continue;
            }
            last0 = c0;
            last1 = c1;
            lastAdded = Reports(*c0, *c1) && AddTouch(c0, c1, m, -1, pt.getDistance());
        }
    }
}

bool PhysicsWorld::Impl::AddTouch(ColliderRecord* c0, ColliderRecord* c1, const btPersistentManifold* m,
                                  int place, float distance) {
    const InstanceId id0 = c0->component->GetInstanceID();
    const InstanceId id1 = c1->component->GetInstanceID();
    const PairKey key{std::min(id0, id1), std::max(id0, id1), c0->trigger || c1->trigger};
    if (auto it = pairIndex.find(key); it != pairIndex.end()) {
        pairs[it->second].seen = stepIndex;
        if (place >= 0)
            manifoldPairs[static_cast<std::size_t>(place)] = {m, m->getBody0(), m->getBody1(), key,
                                                              it->second};
        return false;
    }
    Touch t;
    t.key = key;
    t.place = place;
    t.order = touches.size();
    t.a = id0 < id1 ? c0 : c1;
    t.b = id0 < id1 ? c1 : c0;
    t.manifold = m;
    t.minDistance = distance;
    touches.push_back(t);
    return true;
}

TrackedPair PhysicsWorld::Impl::Track(const Touch& t) const {
    TrackedPair p;
    p.key = t.key;
    p.a = Ref<Collider>(t.a->component);
    p.b = Ref<Collider>(t.b->component);
    p.bodyA = Ref<RigidBody>(t.a->body ? t.a->body->component : nullptr);
    p.bodyB = Ref<RigidBody>(t.b->body ? t.b->body->component : nullptr);
    p.recordA = t.a->body ? t.a->body->handle : PhysicsHandle{};
    p.recordB = t.b->body ? t.b->body->handle : PhysicsHandle{};
    p.seen = stepIndex;
    return p;
}

ContactEvent PhysicsWorld::Impl::Enter(const TrackedPair& pair, std::size_t from, std::size_t to) {
    ContactEvent e;
    e.key = pair.key;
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
    e.firstPoint = enterPoints.size();
    for (std::size_t i = from; i < to; ++i) {
        const btPersistentManifold* m = touches[i].manifold;
        // One manifold can hold several runs of the same pair (a key has a handful of touches).
        bool again = false;
        for (std::size_t k = from; k < i && !again; ++k)
            again = touches[k].manifold == m;
        if (again)
            continue;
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
            enterPoints.push_back({ToVec(point), ToVec(normal), pt.getDistance()});
            if (pt.getDistance() < deepest) {
                deepest = pt.getDistance();
                deepestPoint = point;
            }
        }
    }
    e.pointCount = enterPoints.size() - e.firstPoint;
    if (e.pointCount > 0)
        e.relative = ToVec(VelocityAt(*a, deepestPoint, true) - VelocityAt(*b, deepestPoint, true));
    return e;
}

ContactEvent PhysicsWorld::Impl::Exit(TrackedPair& pair) const {
    ContactEvent e;
    e.key = pair.key;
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

void PhysicsWorld::Impl::Untrack(std::size_t index) {
    pairIndex.erase(pairs[index].key);
    if (index + 1 != pairs.size()) {
        pairs[index] = std::move(pairs.back());
        pairIndex[pairs[index].key] = index;
    }
    pairs.pop_back();
}

void PhysicsWorld::Impl::UpdatePairs() {
    events.clear();
    enterPoints.clear();
    const bool all = contactsStale;
    contactsStale = false;
    if (!all && !anyLively)
        return; // nothing moved and nothing changed: every pair is as it was
    CollectTouches(all);

    // New pairs: the touches of one key, in the contact cache's order, enter together.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
    const std::size_t tracked = pairs.size();
    for (std::size_t j = 0; j < touches.size();) {
        std::size_t k = j;
        float nearest = BT_LARGE_FLOAT;
        while (k < touches.size() && touches[k].key == touches[j].key) {
            nearest = std::min(nearest, touches[k].minDistance);
            ++k;
        }
        if (nearest <= kEnterDistance) {
            pairIndex[touches[j].key] = pairs.size();
            if (const Touch& t = touches[j]; t.place >= 0)
                manifoldPairs[static_cast<std::size_t>(t.place)] = {
                    t.manifold, t.manifold->getBody0(), t.manifold->getBody1(), t.key, pairs.size()};
            pairs.push_back(Track(touches[j]));
            events.push_back(Enter(pairs.back(), j, k));
        }
        j = k;
    }

    // Pairs no point showed, among those tracked before this step.
    for (std::size_t i = tracked; i-- > 0;) {
        TrackedPair& pair = pairs[i];
        if (pair.seen == stepIndex)
            continue;
        if (!all && AtRest(pair)) {
            pair.seen = stepIndex;
            continue;
        }
        events.push_back(Exit(pair));
        Untrack(i);
    }
    std::sort(events.begin(), events.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
}

void PhysicsWorld::Impl::Plan(const ContactEvent& e, const std::vector<ContactPoint>& points, bool sideA,
                              std::vector<Ref<Component>>& targets, std::vector<Delivery>& plan,
                              std::size_t& planned) const {
    Collider* self = (sideA ? e.a : e.b).Get();
    Collider* other = (sideA ? e.b : e.a).Get();
    if (!self || !other)
        return; // gone before the step ended
    RigidBody* selfBody = (sideA ? e.bodyA : e.bodyB).Get();
    if (planned == plan.size())
        plan.emplace_back();
    Delivery& d = plan[planned++];
    d.enter = e.enter;
    d.trigger = e.trigger;
    d.other = other;
    d.from = targets.size();
    auto gather = [&](const SceneObject& o) {
        for (const auto& c : o.Components())
            targets.emplace_back(c.get());
    };
    gather(self->Owner());
    if (selfBody && &selfBody->Owner() != &self->Owner())
        gather(selfBody->Owner());
    d.to = targets.size();
    if (!e.trigger) {
        Collision& collision = d.collision;
        collision.collider = Ref<Collider>(other);
        collision.body = sideA ? e.bodyB : e.bodyA;
        if (RigidBody* b = collision.body.Get())
            collision.object = Ref<SceneObject>(&b->Owner());
        else
            collision.object = Ref<SceneObject>(&other->Owner());
        collision.thisCollider = Ref<Collider>(self);
        collision.relativeVelocity = sideA ? e.relative : -e.relative;
        const auto first = points.begin() + static_cast<std::ptrdiff_t>(e.firstPoint);
        collision.contacts.assign(first, first + static_cast<std::ptrdiff_t>(e.pointCount));
        if (!sideA)
            for (ContactPoint& p : collision.contacts)
                p.normal = -p.normal;
    } else {
        d.collision.contacts.clear();
        d.collision.collider = {};
        d.collision.body = {};
        d.collision.object = {};
        d.collision.thisCollider = {};
        d.collision.relativeVelocity = Vec3(0);
    }
}

void PhysicsWorld::Impl::Deliver(const Delivery& d, const std::vector<Ref<Component>>& targets) {
    for (std::size_t i = d.from; i < d.to; ++i) {
        Component* c = targets[i].Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        if (d.trigger) {
            if (d.enter)
                c->OnTriggerEnter(*d.other);
            else
                c->OnTriggerExit(*d.other);
        } else if (d.enter) {
            c->OnCollisionEnter(d.collision);
        } else {
            c->OnCollisionExit(d.collision);
        }
    }
}

void PhysicsWorld::Impl::Dispatch() {
    // Every side hears of its contacts as the step left them: a callback that destroys either party
    // (itself included) takes its components out of the calls still to come, not the contact out of
    // the other side's. The hold keeps what is destroyed readable until the last call has returned.
    const Graveyard::Hold hold;
    // The callbacks may step nothing but may do anything else, including queries that reuse the
    // scratch lists: work on our own copies, and hand their room back afterwards.
    std::vector<ContactEvent> todo;
    todo.swap(events);
    std::vector<Ref<Component>> targets;
    targets.swap(deliverTargets);
    std::vector<ContactPoint> points;
    points.swap(enterPoints);
    std::vector<Delivery> plan;
    plan.swap(deliveries);
    targets.clear();
    std::size_t planned = 0;
    for (const ContactEvent& e : todo) {
        Plan(e, points, true, targets, plan, planned);
        Plan(e, points, false, targets, plan, planned);
    }
    for (std::size_t i = 0; i < planned; ++i)
        Deliver(plan[i], targets);
    targets.clear();
    points.clear();
    todo.clear();
    deliverTargets.swap(targets);
    enterPoints.swap(points);
    events.swap(todo);
    deliveries.swap(plan);
}

} // namespace sb
