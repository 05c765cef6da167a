/*
 * Decides which Bullet objects may pair up and respond to each other, and turns Bullet's objects
 * and contact points back into the engine's records. Each lookup starts from the object's user
 * pointer, read as a Record whose isBody flag picks the downcast. The broadphase filter first
 * tests groups and masks, then ownership; the dispatcher later puts a pair to the contact filters
 * of both bodies. The last functions supply averaged contact materials and convert drag.
 */
#include "engine/physics/internal/Records.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb::physics {

// The filter tests both directions, so these masks must stay symmetric. Static (1) against
// kinematic (2) fails because the static mask is 4 | 8 | 16 = 28, and 2 & 28 is 0.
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

const Record* RecordOf(const btCollisionObject* o) {
    return o ? static_cast<const Record*>(o->getUserPointer()) : nullptr;
}

const BodyRecord* OwnerOf(const btCollisionObject* o) {
    const Record* r = RecordOf(o);
    if (!r)
        return nullptr;
    return r->isBody ? static_cast<const BodyRecord*>(r) : static_cast<const ColliderRecord*>(r)->body;
}

bool SingleCollider(const Record* r) {
    return r && (!r->isBody || static_cast<const BodyRecord*>(r)->solids.size() <= 1);
}

ColliderRecord* ColliderOf(const Record* r, int child) {
    if (!r)
        return nullptr;
    if (!r->isBody)
        return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(r));
    const auto* b = static_cast<const BodyRecord*>(r);
    // A lone solid is the body's shape itself, with no compound around it, so the child index
    // means nothing here.
    if (b->solids.size() == 1)
        return b->solids[0];
    if (child >= 0 && static_cast<std::size_t>(child) < b->solids.size())
        return b->solids[static_cast<std::size_t>(child)];
    return nullptr;
}

bool CarriedBy(const BodyRecord& part, const BodyRecord& carrier) {
    return part.applied.kinematic && part.component->Owner().IsChildOf(carrier.component->Owner());
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    const BodyRecord* oa = OwnerOf(objectA);
    const BodyRecord* ob = OwnerOf(objectB);
    // A collider without a body has no owner, so for static geometry the masks alone decide.
    if (!oa || !ob)
        return true;
    if (oa == ob)
        return false;
    const Record* ra = RecordOf(objectA);
    const Record* rb = RecordOf(objectB);
    // Only the bodies' own objects are exempt: a trigger has a collider record, so it can still
    // meet a carried part.
    if (ra->isBody && rb->isBody && (CarriedBy(*oa, *ob) || CarriedBy(*ob, *oa)))
        return false;
    return true;
}

namespace {

// The object a party of a contact is known by: its body's, or its collider's when it has none.
const SceneObject* PartyObject(const Record* r) {
    if (!r)
        return nullptr;
    if (const BodyRecord* b =
            r->isBody ? static_cast<const BodyRecord*>(r) : static_cast<const ColliderRecord*>(r)->body)
        return b->component ? &b->component->Owner() : nullptr;
    const auto* c = static_cast<const ColliderRecord*>(r);
    return c->component ? &c->component->Owner() : nullptr;
}

bool Accepts(const Record* self, const Record* other) {
    // Only a body's own object brings a filter; a collider's separate object accepts everything.
    if (!self || !self->isBody)
        return true;
    const RigidBody* rb = static_cast<const BodyRecord*>(self)->component;
    if (!rb || !rb->GetContactFilter())
        return true;
    const SceneObject* o = PartyObject(other);
    return !o || rb->GetContactFilter()(*o);
}

} // namespace

bool Dispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsResponse(a, b))
        return false;
    const Record* ra = RecordOf(a);
    const Record* rb = RecordOf(b);
    return Accepts(ra, rb) && Accepts(rb, ra);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

btScalar Damping(float drag, float dt) {
    // Written as negated comparisons so that NaN also gives zero damping.
    if (!(drag > 0) || !(dt > 0))
        return 0;
    // Bullet scales velocity by (1 - damping)^dt per step, hence the inverse power. Drag 2 at dt
    // 0.02 keeps 0.96; 0.96^50 is about 0.13, so damping is about 0.87. Once drag * dt reaches 1,
    // damping is 1 and the velocity is gone in one step.
    const float kept = 1.0f - std::min(1.0f, drag * dt);
    return 1.0f - std::pow(kept, 1.0f / dt);
}

} // namespace sb::physics
