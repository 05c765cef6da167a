#include "engine/physics/internal/WorldImpl.h"

#include "engine/base/Log.h"
#include "engine/physics/internal/Conversions.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb {

using namespace physics;

btVector3 PhysicsWorld::Impl::VelocityAt(const ColliderRecord& c, const btVector3& p, bool beforeStep) const {
    if (!c.body || !c.body->inWorld)
        return btVector3(0, 0, 0);
    const BodyRecord& b = *c.body;
    const btRigidBody& body = *b.body;
    const bool usePre = beforeStep && !b.applied.kinematic;
    const btVector3 lin = usePre ? b.preLinear : body.getLinearVelocity();
    const btVector3 ang = usePre ? b.preAngular : body.getAngularVelocity();
    return lin + ang.cross(p - body.getCenterOfMassPosition());
}

bool PhysicsWorld::Impl::Reports(const ColliderRecord& a, const ColliderRecord& b) {
    if (a.trigger || b.trigger)
        return true;
    // Collisions need something that the simulation moves.
    return (a.body && !a.body->applied.kinematic) || (b.body && !b.body->applied.kinematic);
}

void PhysicsWorld::Impl::CollectTouches() {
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

void PhysicsWorld::Impl::AddTouch(ColliderRecord* c0, ColliderRecord* c1, const btPersistentManifold* m,
                                  float distance) {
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

TrackedPair PhysicsWorld::Impl::Track(const Touch& t) const {
    TrackedPair p;
    p.key = t.key;
    p.a = Ref<Collider>(t.a->component);
    p.b = Ref<Collider>(t.b->component);
    p.bodyA = Ref<RigidBody>(t.a->body ? t.a->body->component : nullptr);
    p.bodyB = Ref<RigidBody>(t.b->body ? t.b->body->component : nullptr);
    return p;
}

ContactEvent PhysicsWorld::Impl::Enter(const TrackedPair& pair, std::size_t from, std::size_t to) const {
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

ContactEvent PhysicsWorld::Impl::Exit(TrackedPair& pair) const {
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

void PhysicsWorld::Impl::UpdatePairs() {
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

void PhysicsWorld::Impl::Deliver(const ContactEvent& e, bool sideA) {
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

void PhysicsWorld::Impl::Dispatch() {
    // The callbacks may step nothing but may do anything else, including queries that reuse
    // the scratch lists: work on our own copy.
    std::vector<ContactEvent> todo;
    todo.swap(events);
    for (const ContactEvent& e : todo) {
        Deliver(e, true);
        Deliver(e, false);
    }
}

} // namespace sb
