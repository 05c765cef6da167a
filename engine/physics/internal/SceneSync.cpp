#include "engine/physics/internal/WorldImpl.h"

#include "engine/base/Log.h"
#include "engine/physics/internal/Conversions.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sb {

using namespace physics;

BodyRecord* PhysicsWorld::Impl::BodyFor(const SceneObject& start) const {
    for (const SceneObject* o = &start; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* rb = ComponentAs<RigidBody>(c.get()))
                if (BodyRecord* b = Find(*rb))
                    return b;
    return nullptr;
}

// A body or object may point at the old shape until it is given the new one, so the old one is
// kept until a full Sync ends.
void PhysicsWorld::Impl::Retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape)
        retired.push_back(std::move(shape));
}

// Wakes the dynamic bodies whose boxes come near this object's box, as the broadphase last stored
// it. Call it before a move or removal to reach what is left behind, and after the box is updated
// to reach what is met. An object outside the broadphase has no box and wakes nothing. With a
// carrier given, bodies above that object in the hierarchy are left alone.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o, const SceneObject* carrier) {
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

void PhysicsWorld::Impl::AddToWorld(BodyRecord& b) {
    // The group is chosen only on adding, so applied.kinematic must already be up to date.
    const int group = b.applied.kinematic ? kKinematicSolid : kDynamicSolid;
    world.addRigidBody(b.body.get(), group, MaskOf(group));
    b.inWorld = true;
    Restructured();
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& b) {
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        Restructured();
    }
    b.inWorld = false;
}

void PhysicsWorld::Impl::RemoveObject(ColliderRecord& c) {
    if (c.objectInWorld) {
        // This has to come before the removal, which takes away the box WakeAround searches with.
        if (!c.trigger)
            WakeAround(*c.object);
        world.removeCollisionObject(c.object.get());
        Restructured();
    }
    c.objectInWorld = false;
    c.object.reset();
}

// Unlinks the collider from its body. The body is marked for rebuilding only if the collider was
// one of its solids; losing a trigger does not change its shape or mass.
void PhysicsWorld::Impl::Detach(ColliderRecord& c) {
    if (!c.body)
        return;
    BodyRecord& b = *c.body;
    std::erase(b.attached, &c);
    if (std::find(b.solids.begin(), b.solids.end(), &c) != b.solids.end()) {
        std::erase(b.solids, &c);
        b.shapeDirty = true;
    }
    c.body = nullptr;
    c.onBodyObject = false;
}

void PhysicsWorld::Impl::ApplyMassProps(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.applied.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks a body of zero mass as static; that flag is cleared so that it counts as
        // kinematic only.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const btScalar mass = std::max(b.applied.mass, kMinMass);
        // Inertia grows in proportion to mass, so a new mass needs no look at the shape: a unit
        // inertia of 0.4 at mass 5 gives 2.
        body.setMassProps(mass, b.unitInertia * mass);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body.updateInertiaTensor();
}

namespace {
constexpr btScalar kSweptSphereShare = 0.8f;
} // namespace

void PhysicsWorld::Impl::ApplySweep(BodyRecord& b) {
    const bool sweep = b.applied.mode != CollisionDetectionMode::DISCRETE && b.sweepRadius > 0;
    b.body->setCcdMotionThreshold(sweep ? b.sweepRadius * 0.5f : 0);
    // The swept sphere sits a little inside the shape: a body that starts a step touching something
    // would otherwise be stopped at once, every step, and stay stuck to it. The contact that follows
    // the sweep's stop settles the last bit.
    b.body->setCcdSweptSphereRadius(sweep ? b.sweepRadius * kSweptSphereShare : 0);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.applied.gravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity again whenever it is
        // added to the world.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Compares the component's fields with the copy last applied and hands Bullet only the
// differences. On the first call valid is still false, so everything is applied, the mass along
// with the kinematic setting.
void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
    RigidBody& rb = *b.component;
    AppliedSettings& a = b.applied;
    btRigidBody& body = *b.body;
    const bool first = !a.valid;
    if (first || rb.isKinematic_ != a.kinematic) {
        const bool wasInWorld = b.inWorld;
        // The collision group follows from the kind of body, so it leaves the world and joins
        // again under the new group.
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
    // Damping is worked out from the step length as well as the drag, so a new stepDt calls for it
    // again.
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

// Only what may have changed is looked at closely: colliders new or changed through a setter,
// what code moved (its transform version moved on), bodies the last step moved with their
// colliders (an animation may write their fields) and static colliders (few, and changed only by
// code). A sleeping body costs one version check, its colliders on its own object nothing.
void PhysicsWorld::Impl::Sync() {
    for (std::size_t i = 0; i < colliderChecks.size(); ++i)
        if (ColliderRecord* c = colliders.Get(colliderChecks[i])) {
            c->queued = false;
            SyncCollider(*c);
        }
    colliderChecks.clear();
    for (std::size_t i = 0; i < looseColliders.size();) {
        ColliderRecord* c = colliders.Get(looseColliders[i]);
        if (!c || !Loose(*c)) {
            if (c)
                c->loose = false;
            looseColliders[i] = looseColliders.back();
            looseColliders.pop_back();
            continue;
        }
        if (!c->body || c->owner->TransformVersion() != c->version)
            SyncCollider(*c);
        ++i;
    }
    for (BodyRecord* b : bodies.Live()) {
        const bool moved = b->owner->TransformVersion() != b->version;
        // From the back: a collider that finds another body leaves this list.
        if (b->awake || moved)
            for (std::size_t i = b->attached.size(); i-- > 0;)
                if (i < b->attached.size() && (b->awake || b->attached[i]->onBodyObject))
                    SyncCollider(*b->attached[i]);
        if (b->shapeDirty || b->rescaled || b->triggersDirty || !b->inWorld || b->awake || moved)
            SyncBody(*b);
    }
    retired.clear();
}

void PhysicsWorld::Impl::SyncOne(BodyRecord& b) {
    if (!b.built) {
        Sync(); // its colliders have not found it yet
        return;
    }
    // A copy, because SyncCollider can detach a collider and so change the body's own list.
    const std::vector<ColliderRecord*> attached = b.attached;
    for (ColliderRecord* c : attached)
        SyncCollider(*c);
    SyncBody(b);
}

void PhysicsWorld::Impl::SyncCollider(ColliderRecord& c) {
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
        c.onBodyObject = c.body && c.body->owner == c.owner;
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
    // Resized only (a shrinking piece, every step): a hull keeps its Bullet shape and takes the new
    // scale, so its body stays in the world with its pairs instead of going out and coming back.
    bool rescaled = false;
    if (geometryChanged) {
        const bool resized = c.built && c.hasShape && hasShape && desc == c.desc;
        Geometry g;
        if (hasShape)
            g = MakeGeometry(desc, scale, resized ? &c.geometry : nullptr);
        rescaled = resized && c.shape && g.kind == ShapeKind::CONVEX && g.hull == c.geometry.hull;
        if (!rescaled)
            Retire(std::move(c.shape));
        c.desc = desc;
        c.scale = scale;
        c.hasShape = hasShape;
        if (hasShape) {
            c.geometry = std::move(g);
            if (rescaled)
                static_cast<btConvexHullShape&>(*c.shape).setLocalScaling(c.geometry.hullScale);
            else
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
            const SceneObject& bodyObject = b.component->Owner();
            const btTransform pose = ObjectPose(bodyObject);
            // A hull sits at its object's pose: on the body's own object, the same pose serves twice.
            const bool samePose = &bodyObject == &obj && desc.kind == ShapeKind::CONVEX;
            const btTransform local = pose.inverseTimes(samePose ? pose : ColliderFrame(obj, desc));
            if (!Near(local, c.local)) {
                c.local = local;
                if (trigger)
                    b.triggersDirty = true;
                else
                    b.shapeDirty = true;
            }
        }
        // In place only where the collider's shape is the body's whole shape: with several, the
        // centre of mass moves with their sizes.
        const bool alone = b.built && b.solids.size() == 1 && b.solids[0] == &c &&
                           b.body->getCollisionShape() == c.shape.get();
        if (rescaled && alone && !kindChanged && !materialChanged)
            b.rescaled = true;
        else if (geometryChanged || kindChanged || (!trigger && materialChanged))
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
        if ((geometryChanged && !rescaled) || c.object->getCollisionShape() != c.shape.get()) {
            c.object->setCollisionShape(c.shape.get());
            readd = true;
        }
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.friction);
        c.object->setRestitution(c.bounciness);
        // Resized in place: what rests on it at its old size wakes as for a move.
        if (rescaled && !readd && !trigger && c.objectInWorld && !c.body)
            WakeAround(*c.object);
        bool posed = false;
        if (!c.body && (moved || readd)) {
            const btTransform frame = ColliderFrame(obj, desc);
            if (Finite(frame)) {
                // What slept on it or lies where it lands must not stay as it was.
                if (!trigger && c.objectInWorld && !readd && !rescaled)
                    WakeAround(*c.object);
                c.object->setWorldTransform(frame);
                posed = true;
            }
        }
        if (c.body && (readd || moved || geometryChanged))
            c.body->triggersDirty = true;
        if (readd) {
            if (c.objectInWorld) {
                if (!trigger)
                    WakeAround(*c.object);
                world.removeCollisionObject(c.object.get());
            }
            world.addCollisionObject(c.object.get(), group, MaskOf(group));
            Restructured();
            c.objectInWorld = true;
            c.objectGroup = group;
            c.objectOwner = c.body;
            // Static solids sleep: they only take part when something awake meets them.
            c.object->forceActivationState(trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
            if (!trigger)
                WakeAround(*c.object);
        } else if (posed || (rescaled && !c.body)) {
            world.updateSingleAabb(c.object.get());
            if (!trigger)
                WakeAround(*c.object);
            Restructured();
        }
    }
    c.version = version;
    KeepLooseListed(c);
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& b) {
    ApplySettings(b);
    const std::uint64_t version = b.component->Owner().TransformVersion();
    if (b.shapeDirty) {
        Rebuild(b);
    } else {
        if (b.rescaled)
            Rescale(b);
        const bool placed = version != b.version && Teleport(b);
        // A dynamic body's new size reaches the broadphase with its teleport, or here.
        if (b.rescaled && !placed && !b.applied.kinematic && b.inWorld)
            world.updateSingleAabb(b.body.get());
    }
    b.rescaled = false;
    if (!b.inWorld)
        AddToWorld(b);
    if (b.triggersDirty) {
        UpdateTriggers(b);
        // Code put its triggers somewhere: on a body at rest, whose pairs the next update would
        // pass over, they must still meet what is there.
        Restructured();
    }
    b.version = version;
}

// Gathers the solids anew, derives shape, centre of mass and inertia from them, and puts the body
// back into the world at its object. The body is out of the world meanwhile, so Bullet does not
// keep pairs made with the old shape.
void PhysicsWorld::Impl::Rebuild(BodyRecord& b) {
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
        // Without solids an empty compound stands in, as the body still needs a shape. The inertia
        // is that of a cube of side 1 and mass 1: (1 + 1) / 12 = 1/6.
        compound = std::make_unique<btCompoundShape>();
        shape = compound.get();
        b.principal.setIdentity();
        b.unitInertia = btVector3(1, 1, 1) / 6;
    } else if (b.solids.size() == 1) {
        // A lone solid serves without a compound. The body's frame is then the collider's frame,
        // so the solid's child offset comes out as the identity.
        ColliderRecord& s = *b.solids[0];
        shape = s.shape.get();
        b.principal = s.local;
        shape->calculateLocalInertia(1, b.unitInertia);
        // Only single convex shapes can be swept.
        b.sweepRadius = s.geometry.inscribed;
    } else {
        // A temporary compound in the object's frame, used only to find the centre of mass and
        // principal axes. The final one holds the same shapes relative to that centre.
        btCompoundShape placed(false, static_cast<int>(b.solids.size()));
        std::vector<btScalar> masses;
        btScalar total = 0;
        for (ColliderRecord* s : b.solids) {
            placed.addChildShape(s->local, s->shape.get());
            masses.push_back(s->geometry.volume);
            total += s->geometry.volume;
        }
        // The shares add up to 1, so the inertia comes out for a mass of 1: volumes of 3 and 1
        // become 0.75 and 0.25. With no volume at all, the solids share equally.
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
    // Bullet keeps a body's origin at its centre of mass, so the offsets of solids and triggers
    // alike are taken from there.
    for (ColliderRecord* c : b.attached)
        c->child = b.principalInverse * c->local;

    body.setCollisionShape(shape);
    b.compound = std::move(compound); // after the body lets go of the old one
    ApplyMassProps(b);
    ApplySweep(b);
    const ColliderRecord* first = b.solids.empty() ? nullptr : b.solids[0];
    // A Bullet body has one friction and one restitution, so the first solid's values stand for
    // the whole body.
    body.setFriction(first ? first->friction : 0.6f);
    body.setRestitution(first ? first->bounciness : 0.0f);
    PlaceAtObject(b);
    const bool changed = b.built;
    b.built = true;
    b.shapeDirty = false;
    // The centre of mass may have shifted, which changes the offset of the body's triggers too.
    b.triggersDirty = true;
    AddToWorld(b);
    if (changed) {
        if (b.applied.kinematic)
            WakeAround(body);
        else
            body.activate(true);
    }
}

// The body's one shape took a new scale in place: its mass properties and box follow, and it wakes
// as after a rebuild, but it stays in the world, so its pairs are kept and only what it touches
// (its island) wakes with it.
void PhysicsWorld::Impl::Rescale(BodyRecord& b) {
    btRigidBody& body = *b.body;
    const ColliderRecord& s = *b.solids[0];
    if (b.applied.kinematic && b.inWorld)
        WakeAround(body);
    s.shape->calculateLocalInertia(1, b.unitInertia);
    b.sweepRadius = s.geometry.inscribed;
    ApplyMassProps(b);
    ApplySweep(b);
    Restructured();
    b.triggersDirty = true;
    if (b.applied.kinematic) {
        if (b.inWorld) {
            world.updateSingleAabb(&body);
            WakeAround(body);
        }
    } else {
        body.activate(true); // its box is updated by the caller
    }
}

// Bullet derives a kinematic body's velocity from the gap between its interpolation pose and its
// current one. Making the two equal, and the velocities zero, leaves no speed that could carry
// what touches it.
void PhysicsWorld::Impl::Rest(BodyRecord& b) {
    btRigidBody& body = *b.body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

// Puts the body where its object is. The interpolation pose goes along, so the jump is not read as
// speed, and the velocities are left as they were. A pose that is not finite leaves the body alone
// and returns false; the warning comes once, and again only after a good pose in between.
bool PhysicsWorld::Impl::PlaceAtObject(BodyRecord& b) {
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

bool PhysicsWorld::Impl::Teleport(BodyRecord& b) {
    btRigidBody& body = *b.body;
    // A kinematic body does not wake by itself: wake what it leaves and what it lands on.
    const SceneObject* self = &b.component->Owner();
    if (b.applied.kinematic && b.inWorld)
        WakeAround(body, self);
    if (!PlaceAtObject(b))
        return false;
    Restructured();
    if (b.inWorld)
        world.updateSingleAabb(&body);
    if (b.applied.kinematic) {
        if (b.inWorld)
            WakeAround(body, self);
    } else {
        body.activate(true);
    }
    b.triggersDirty = true;
    return true;
}

// Triggers are objects of their own, which Bullet does not move with the body, so each is set to
// the body's pose times its offset from the centre of mass.
void PhysicsWorld::Impl::UpdateTriggers(BodyRecord& b) {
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

// The reverse of PlaceAtObject: the centre of mass offset is taken out to get the object's pose.
// The versions are read after the write, so that Sync does not see this pose as a teleport.
void PhysicsWorld::Impl::WritePose(BodyRecord& b) {
    const btTransform t = b.body->getWorldTransform() * b.principalInverse;
    SceneObject& obj = b.component->Owner();
    obj.SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
    b.version = obj.TransformVersion();
    for (ColliderRecord* c : b.attached)
        c->version = c->owner->TransformVersion();
    UpdateTriggers(b);
}

// Carries out the moves requested since the last call. Handles whose body is gone are skipped, and
// a request is used up even when its pose is not finite and the body stays put.
void PhysicsWorld::Impl::ApplyMoves() {
    for (PhysicsHandle h : pendingMoves) {
        BodyRecord* rec = bodies.Get(h);
        if (!rec)
            continue;
        BodyRecord& b = *rec;
        b.pendingMove = false;
        if (!b.movePosition && !b.moveRotation)
            continue;
        const btTransform current = b.body->getWorldTransform() * b.principalInverse;
        // Whichever of the two was not requested is filled in from the current pose, so a new
        // position alone keeps the rotation.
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
        MarkTouched(b);
        UpdateTriggers(b); // its triggers meet the world where it is going
    }
    pendingMoves.clear();
}

// The flags mirror the two lists, so a body is listed once however often it is touched. Handles
// are stored, not pointers, so a body removed in the meantime is simply not found.
void PhysicsWorld::Impl::MarkTouched(BodyRecord& b) {
    if (!b.touched) {
        b.touched = true;
        touched.push_back(b.handle);
    }
    if (b.applied.kinematic && !b.watched) {
        b.watched = true;
        watched.push_back(b.handle);
    }
}

// The velocities of the bodies that can be moving, before the step: those the last step moved
// and those code touched since. Any other body was asleep, at zero.
void PhysicsWorld::Impl::CaptureBeforeStep() {
    anyLively = false;
    auto capture = [&](PhysicsHandle h) {
        BodyRecord* b = bodies.Get(h);
        // A body can be in both lists; the step number shows that it was already captured.
        if (!b || b->preStep == stepIndex)
            return;
        b->preStep = stepIndex;
        b->touched = false;
        b->activeBefore = b->body->isActive();
        if (b->activeBefore)
            b->body->setUserIndex2(LivelyStamp());
        // Stored even for a body that is not active, so that preStep vouches for fresh values.
        b->preLinear = b->body->getLinearVelocity();
        b->preAngular = b->body->getAngularVelocity();
        anyLively = anyLively || b->activeBefore;
    };
    for (PhysicsHandle h : awake)
        capture(h);
    for (PhysicsHandle h : touched)
        capture(h);
    touched.clear();
    // Emptied here, so that WriteBackAfterStep finds only the bodies of the coming step.
    integrated.clear();
}

// Poses go back to the objects of the bodies that moved: dynamic ones that Bullet moved, kinematic
// ones moved by code. A kinematic body that was not moved this step is put to rest.
void PhysicsWorld::Impl::WriteBackAfterStep() {
    // The flags are cleared through the old list before it is filled again, so a body that did not
    // move this time loses its flag.
    for (PhysicsHandle h : awake)
        if (BodyRecord* b = bodies.Get(h))
            b->awake = false;
    awake.clear();
    written.clear();
    for (PhysicsHandle h : integrated) {
        BodyRecord* b = bodies.Get(h);
        // Kinematic bodies are dealt with through the watched list below.
        if (!b || b->applied.kinematic)
            continue;
        b->awake = true;
        b->moved = false;
        awake.push_back(h);
        WritePose(*b);
        written.push_back(b);
    }
    anyLively = anyLively || !awake.empty();
    // Compacts the list in place, keeping the bodies moved this step. One moved in step 10 but not
    // in step 11 is written and kept in 10, then put to rest and dropped in 11.
    std::size_t kept = 0;
    for (PhysicsHandle h : watched) {
        BodyRecord* b = bodies.Get(h);
        if (!b)
            continue;
        if (b->applied.kinematic && b->moved) {
            b->moved = false;
            anyLively = true;
            WritePose(*b);
            written.push_back(b);
            watched[kept++] = h;
            continue;
        }
        if (b->applied.kinematic && b->body->isActive())
            Rest(*b);
        b->watched = false;
    }
    watched.resize(kept);
    // A body written before its parent's body moved again with it: put it back.
    for (BodyRecord* b : written)
        if (b->owner->TransformVersion() != b->version)
            WritePose(*b);
}

} // namespace sb
