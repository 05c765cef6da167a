/*
 * Runs a scene's rigid bodies and colliders on a Bullet dynamics world. Each enabled component has
 * a record named by its handle; public calls look the record up with Find and do nothing, or
 * return a neutral value, when there is none. Collider changes are mostly only queued, and Sync or
 * SyncOne brings the records up to date before a step, or before a call that needs current shapes
 * and poses. Step then takes in queued moves, runs Bullet if something can move, and finishes with
 * write-back, pairs and dispatch. Records point at their components, so a component must be
 * removed before it dies.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/Conversions.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sb {

using namespace physics;

PhysicsWorld::Impl::Impl(Scene& s)
    : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    // Bullet calls these through process-wide pointers, so they hold for every world, and each new
    // one sets them again.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.moved = &integrated;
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

// Objects leave the Bullet world before the records that own them are freed. Clearing the handles
// matters because the components can outlive this world and may be added to another.
PhysicsWorld::Impl::~Impl() {
    for (BodyRecord* b : bodies.Live()) {
        if (b->inWorld)
            world.removeRigidBody(b->body.get());
        b->component->handle_ = {};
    }
    for (ColliderRecord* c : colliders.Live()) {
        if (c->objectInWorld)
            world.removeCollisionObject(c->object.get());
        c->component->handle_ = {};
    }
}

// The pointer comparison backs up the generation check: two worlds can both give out slot 0,
// generation 1, and only the component tells whose record it is.
PhysicsWorld::Impl::BodyRecord* PhysicsWorld::Impl::Find(const RigidBody& rb) const {
    BodyRecord* b = bodies.Get(rb.handle_);
    return b && b->component == &rb ? b : nullptr;
}

PhysicsWorld::Impl::ColliderRecord* PhysicsWorld::Impl::Find(const Collider& c) const {
    ColliderRecord* r = colliders.Get(c.handle_);
    return r && r->component == &c ? r : nullptr;
}

// The order matters: changes and moves go in before the state is captured, and the capture comes
// before Bullet alters velocities.
void PhysicsWorld::Impl::Step(float dt) {
    if (dt != stepDt && dt > 0)
        stepDt = dt;
    ++stepIndex;
    Sync();
    ApplyMoves();
    CaptureBeforeStep();
    if (CanMove()) {
        const auto start = std::chrono::steady_clock::now();
        // With zero substeps Bullet advances once by exactly dt, without saving up leftover time
        // or interpolating. The caller is therefore the one who keeps the step fixed.
        world.stepSimulation(dt, 0, dt);
        // Times Bullet's own work only; syncing, write-back and dispatch are left out.
        simulationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++simulated;
    } else {
        // The broadphase still reorganises its tree, as every step of Bullet's does: the order in
        // which it finds new pairs later, and so the solver's order, stays what it would have been.
        world.updateAabbs();
        world.computeOverlappingPairs();
    }
    // These three also run when the simulation was skipped, since colliders can be added, moved or
    // removed while every body sleeps.
    WriteBackAfterStep();
    UpdatePairs();
    Dispatch();
}

// Decides whether Bullet has to run at all. The cheap flags and lists are tried first, and the
// scan over the movable bodies happens only when they are all clear.
bool PhysicsWorld::Impl::CanMove() const {
    if (contactsStale || anyLively || !awake.empty() || !watched.empty())
        return true;
    // Bodies woken straight through Bullet (by what moved near them, a force, a setting) are in no
    // list of ours: Bullet's own list of movable bodies says.
    const auto& movable = world.getNonStaticRigidBodies();
    // A body that merely wants to sleep still counts as active here, so steps go on until its
    // whole island is asleep.
    for (int i = 0; i < movable.size(); ++i)
        if (movable[i]->isActive())
            return true;
    return false;
}

// --- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

// A vector with NaN or infinity is refused and the old gravity stays, since one bad value would
// spread into every body's position.
void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Warning("Physics: gravity must be a finite vector");
        return;
    }
    impl_->gravity = gravity;
    // Bullet passes the new value only to bodies that are awake, so the loop below applies it to
    // each record, sleeping ones included.
    impl_->world.setGravity(ToBt(gravity));
    for (BodyRecord* b : impl_->bodies.Live()) {
        impl_->ApplyGravity(*b);
        // A sleeping body would otherwise hang where it is under the new gravity. Kinematic bodies
        // do not fall, so they are left alone.
        if (!b->applied.kinematic)
            b->body->activate(true);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0))
        return;
    impl_->Step(dt);
}

// Must be called while the component is still whole: once the derived destructor has finished,
// dynamic_cast no longer finds a RigidBody or Collider and the record would stay behind.
void PhysicsWorld::OnComponentDestroyed(Component& component) {
    if (auto* body = dynamic_cast<RigidBody*>(&component))
        RemoveBody(*body);
    else if (auto* collider = dynamic_cast<Collider*>(&component))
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

// Collects all hits and keeps the first, relying on Rays to sort them nearest first. On a miss
// `hit` keeps its old contents.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           QueryTriggers triggers) {
    std::vector<RaycastHit> hits = impl_->Rays(origin, direction, maxDistance, triggers);
    if (hits.empty())
        return false;
    hit = std::move(hits.front());
    return true;
}

bool PhysicsWorld::RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance,
                              const std::function<bool(const SceneObject&)>& counts, QueryTriggers triggers) {
    return impl_->RayMeets(origin, direction, maxDistance, triggers, counts);
}

// Only the outermost batch syncs; nested ones just raise the count, so they share the same view of
// the world.
void PhysicsWorld::BeginQueryBatch() {
    if (impl_->queryBatches++ == 0)
        impl_->Sync();
}

void PhysicsWorld::EndQueryBatch() {
    // The check keeps an unmatched call from taking the count below zero, which would stop the
    // next batch from syncing.
    if (impl_->queryBatches > 0)
        --impl_->queryBatches;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.Size();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.Size();
}

// Counts the steps in which Bullet really ran, not those skipped because nothing could move.
std::uint64_t PhysicsWorld::SimulatedSteps() const {
    return impl_->simulated;
}

double PhysicsWorld::SimulationSeconds() const {
    return impl_->simulationSeconds;
}

// --- registration

bool PhysicsWorld::Holds(const RigidBody& rb) const {
    return impl_->Find(rb) != nullptr;
}

bool PhysicsWorld::Holds(const Collider& c) const {
    return impl_->Find(c) != nullptr;
}

// Makes the record with an empty compound shape and provisional mass, then lets ApplySettings put
// in the component's values. Adding a body twice does nothing.
void PhysicsWorld::AddBody(RigidBody& rb) {
    if (Holds(rb))
        return;
    Impl& m = *impl_;
    auto made = std::make_unique<BodyRecord>();
    made->component = &rb;
    made->compound = std::make_unique<btCompoundShape>();
    // Mass 1 with inertia 1/6 on each axis is that of a unit cube: (1 + 1) / 12. There is no
    // motion state, so poses have to be copied to and from the object by our own code.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, made->compound.get(), btVector3(1, 1, 1) / 6);
    info.m_friction = 0.6f;
    made->body = std::make_unique<btRigidBody>(info);
    BodyRecord& rec = m.bodies.Add(std::move(made));
    rec.owner = &rb.Owner();
    // Leads from a Bullet object back to its record, so the record must keep its address for as
    // long as the body exists.
    rec.body->setUserPointer(&rec);
    rec.body->setSleepingThresholds(PhysicsSettings::kLinearSleep, PhysicsSettings::kAngularSleep);
    rb.handle_ = rec.handle;
    m.ApplySettings(rec);
    // Velocities stored on the component take effect now; a non-finite one is dropped and that
    // part starts at rest.
    if (Finite(rb.velocity_))
        rec.body->setLinearVelocity(ToBt(rb.velocity_));
    if (Finite(rb.angularVelocity_))
        rec.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    m.MarkTouched(rec);
    // Colliders below may have been static or with a body further up until now.
    for (Collider* c : rb.Owner().GetComponentsInChildren<Collider>())
        if (ColliderRecord* cr = m.Find(*c)) {
            // Asks for the collider's body to be worked out again, as this one may now be its
            // nearest.
            cr->resolve = true;
            m.QueueCheck(*cr);
        }
}

// Takes the body out and leaves its colliders in the world, queued to find another body above them
// or become static.
void PhysicsWorld::RemoveBody(RigidBody& rb) {
    Impl& m = *impl_;
    BodyRecord* rec = m.Find(rb);
    if (!rec)
        return;
    // Has to come before the removal, while the body still has its place in the world; otherwise
    // sleeping bodies that rested on it would stay hanging in the air.
    if (rec->inWorld)
        m.WakeAround(*rec->body);
    m.RemoveFromWorld(*rec);
    for (ColliderRecord* c : rec->attached) {
        // The record is freed at the end of this function, so no collider may keep pointing at it.
        c->body = nullptr;
        c->onBodyObject = false;
        c->resolve = true;
        m.QueueCheck(*c);
        c->objectOwner = nullptr;
        c->objectGroup = 0; // its trigger object goes back in as a static one
    }
    rb.handle_ = {};
    // A body that is enabled again later starts at rest unless code sets a velocity in between.
    rb.velocity_ = Vec3(0);
    rb.angularVelocity_ = Vec3(0);
    m.bodies.Remove(*rec);
}

// Only registers and queues the collider; its shape and its body are worked out when the queue is
// handled.
void PhysicsWorld::AddCollider(Collider& c) {
    if (Holds(c))
        return;
    auto made = std::make_unique<ColliderRecord>();
    made->component = &c;
    made->owner = &c.Owner();
    ColliderRecord& rec = impl_->colliders.Add(std::move(made));
    c.handle_ = rec.handle;
    impl_->QueueCheck(rec);
}

// The collider leaves the Bullet world and its body's compound before its shape is given up,
// because both refer to that shape. The record goes last, as the steps before it use it.
void PhysicsWorld::RemoveCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderRecord* rec = m.Find(c);
    if (!rec)
        return;
    m.RemoveObject(*rec);
    m.Detach(*rec);
    m.Retire(std::move(rec->shape));
    c.handle_ = {};
    m.colliders.Remove(*rec);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (ColliderRecord* rec = impl_->Find(c))
        impl_->QueueCheck(*rec);
}

bool PhysicsWorld::ColliderInWorld(const Collider& c) const {
    const ColliderRecord* rec = impl_->Find(c);
    if (!rec)
        return false;
    // A collider still waiting in the queue has no shape yet, so the component is asked whether it
    // will get one.
    if (!rec->built)
        return c.HasShape();
    return rec->hasShape && rec->shape != nullptr;
}

// Syncs first so that moves made by code since the last step count. A collider without a record or
// a built shape is measured from its component instead.
Vec3 PhysicsWorld::ClosestPoint(const Collider& c, const Vec3& point) {
    impl_->Sync();
    if (ColliderRecord* rec = impl_->Find(c); rec && rec->shape)
        return impl_->ClosestPoint(*rec, ToBt(point));
    return ClosestPointDetached(c, point);
}

// Works from the component alone, with its current pose and scale, so it also serves disabled
// colliders. Without a shape, or for a non-finite point, it hands the point back.
Vec3 PhysicsWorld::ClosestPointDetached(const Collider& c, const Vec3& point) {
    if (!c.HasShape() || !Finite(point))
        return point;
    const ColliderShape desc = c.Shape();
    const Geometry g = MakeGeometry(desc, c.Owner().LossyScale());
    // Only a convex hull needs a Bullet shape for this; the other kinds are solved from their
    // dimensions, with null passed for the shape.
    const std::unique_ptr<btCollisionShape> shape = g.kind == ShapeKind::CONVEX ? MakeShape(g) : nullptr;
    return ToVec(ClosestOn(g, shape.get(), ColliderFrame(c.Owner(), desc), ToBt(point)));
}

// --- bodies

void PhysicsWorld::ApplySettings(RigidBody& rb) {
    if (BodyRecord* b = impl_->Find(rb))
        impl_->ApplySettings(*b);
}

Vec3 PhysicsWorld::Velocity(const RigidBody& rb) const {
    const BodyRecord* b = impl_->Find(rb);
    return b ? ToVec(b->body->getLinearVelocity()) : Vec3(0);
}

void PhysicsWorld::SetVelocity(RigidBody& rb, const Vec3& v) {
    BodyRecord* b = impl_->Find(rb);
    if (!b)
        return;
    btRigidBody& body = *b->body;
    body.setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body, so code that stops a body every frame does not
    // keep it awake.
    if (v != Vec3(0) && !b->applied.kinematic)
        body.activate(true);
    impl_->MarkTouched(*b);
}

Vec3 PhysicsWorld::AngularVelocity(const RigidBody& rb) const {
    const BodyRecord* b = impl_->Find(rb);
    return b ? ToVec(b->body->getAngularVelocity()) : Vec3(0);
}

void PhysicsWorld::SetAngularVelocity(RigidBody& rb, const Vec3& w) {
    BodyRecord* b = impl_->Find(rb);
    if (!b)
        return;
    btRigidBody& body = *b->body;
    body.setAngularVelocity(ToBt(w));
    if (w != Vec3(0) && !b->applied.kinematic)
        body.activate(true);
    impl_->MarkTouched(*b);
}

Vec3 PhysicsWorld::WorldCenterOfMass(RigidBody& rb) {
    BodyRecord* b = impl_->Find(rb);
    if (!b)
        return rb.Owner().Position();
    // Pending collider changes can shift the centre of mass, so this body is brought up to date
    // before it is read.
    impl_->SyncOne(*b);
    return ToVec(b->body->getCenterOfMassPosition());
}

// A push through the centre of mass needs neither shape nor pose, so no sync is done here, unlike
// in the calls that take a position or a torque.
void PhysicsWorld::AddForce(RigidBody& rb, const Vec3& force, ForceMode mode) {
    BodyRecord* found = impl_->Find(rb);
    if (!found)
        return;
    BodyRecord& b = *found;
    if (b.applied.kinematic || !Finite(force))
        return;
    btRigidBody& body = *b.body;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::FORCE:
        body.applyCentralForce(f);
        break;
    case ForceMode::ACCELERATION:
        // Bullet divides forces by mass, so multiplying first cancels it: an acceleration of 10 on
        // a mass of 2 becomes a force of 20, which again gives 10.
        body.applyCentralForce(f * std::max(b.applied.mass, kMinMass));
        break;
    case ForceMode::IMPULSE:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VELOCITY_CHANGE:
        // The linear factor is 0 on a locked axis, which keeps a direct velocity change from
        // moving the body along it.
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
    body.activate(true);
    impl_->MarkTouched(b);
}

namespace {
// Pushes at a world position, which also turns the body when the push does not pass through its
// centre of mass. Callers must have synced the body and ruled out kinematic ones, since neither is
// checked here.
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
        // Scaling by mass makes the linear change independent of it: 3 on a mass of 4 is an
        // impulse of 12, so a speed change of 3. The spin still depends on the inertia.
        body.applyImpulse(f * mass, rel);
        break;
    }
    body.activate(true);
}
} // namespace

void PhysicsWorld::AddForceAtPosition(RigidBody& rb, const Vec3& force, const Vec3& position,
                                      ForceMode mode) {
    BodyRecord* found = impl_->Find(rb);
    if (!found)
        return;
    BodyRecord& b = *found;
    if (b.applied.kinematic || !Finite(force) || !Finite(position))
        return;
    impl_->SyncOne(b);
    ApplyForceAt(b, ToBt(force), ToBt(position), mode);
    impl_->MarkTouched(b);
}

void PhysicsWorld::AddTorque(RigidBody& rb, const Vec3& torque, ForceMode mode) {
    BodyRecord* found = impl_->Find(rb);
    if (!found)
        return;
    BodyRecord& b = *found;
    if (b.applied.kinematic || !Finite(torque))
        return;
    impl_->SyncOne(b); // the inertia comes from the shape
    btRigidBody& body = *b.body;
    const btVector3 t = ToBt(torque);
    // The world inertia times t, for the modes that ignore mass.
    auto inertiaTimes = [&](const btVector3& v) {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 inv = body.getInvInertiaDiagLocal();
        // The inertia is diagonal only in the body's own axes, so the vector is turned into them,
        // scaled, and turned back.
        btVector3 local = basis.transpose() * v;
        // An inverse of 0 marks an axis that cannot turn; it gets no torque instead of a division
        // by zero. With an inverse of 0.5, an angular acceleration of 3 asks for a torque of 6.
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
    impl_->MarkTouched(b);
}

// Pushes the body at the point of its solid colliders nearest to the centre, so an off-centre
// blast also spins it. Without solid colliders the centre of mass is used.
void PhysicsWorld::AddExplosionForce(RigidBody& rb, float force, const Vec3& center, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRecord* found = impl_->Find(rb);
    if (!found)
        return;
    BodyRecord& b = *found;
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
        // When the centre lies inside a collider this is the centre itself, so the distance is 0
        // and the force is full.
        const btScalar d = (q - c).length2();
        if (d < best) {
            best = d;
            at = q;
        }
    }
    const float distance = (at - c).length();
    if (radius > 0 && distance > radius)
        return;
    // Falls off linearly: with radius 10, a distance of 2.5 leaves 0.75 of the force and a
    // distance of 10 leaves none. A radius of zero or less means full force at any distance.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the centre changes the direction only, not the falloff. With the centre at the
    // origin and a modifier of 1, a surface point at (1, 0, 0) is pushed along (1, 1, 0), half
    // sideways and half up.
    const btVector3 lowered = c - btVector3(0, upwardsModifier, 0);
    btVector3 dir = at - lowered;
    // The surface point can coincide with the lowered centre, which leaves no direction. The
    // centre of mass is tried next, then straight up, because normalizing a zero vector would give
    // NaN.
    if (dir.length2() < 1e-12f)
        dir = b.body->getCenterOfMassPosition() - lowered;
    if (dir.length2() < 1e-12f)
        dir = btVector3(0, 1, 0);
    dir.normalize();
    ApplyForceAt(b, dir * (force * falloff), at, mode);
    m.MarkTouched(b);
}

// Only stores the target and queues the body; a second call before the queue is handled replaces
// the first. Rotation has its own slot, so either can be set without the other.
void PhysicsWorld::MovePosition(RigidBody& rb, const Vec3& position) {
    if (!Finite(position))
        return;
    if (BodyRecord* b = impl_->Find(rb)) {
        b->movePosition = ToBt(position);
        impl_->QueueMove(*b);
    }
}

void PhysicsWorld::MoveRotation(RigidBody& rb, const Quat& rotation) {
    // Checked after normalizing, so a NaN component is caught in the result; glm turns an all-zero
    // quaternion into the identity.
    const Quat q = glm::normalize(rotation);
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return;
    if (BodyRecord* b = impl_->Find(rb)) {
        b->moveRotation = ToBt(q);
        impl_->QueueMove(*b);
    }
}

// Velocities and pending forces are cleared first, so the body does not resume an old motion when
// something wakes it.
void PhysicsWorld::Sleep(RigidBody& rb) {
    BodyRecord* b = impl_->Find(rb);
    if (!b)
        return;
    btRigidBody& body = *b->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    // The forced call sets the state even on a body whose deactivation is disabled, where the
    // plain setter would be ignored.
    body.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(RigidBody& rb) {
    if (BodyRecord* b = impl_->Find(rb)) {
        // Also restarts the rest timer, so the body must rest for the full kTimeToSleep again
        // before it sleeps.
        b->body->activate(true);
        impl_->MarkTouched(*b);
    }
}

bool PhysicsWorld::IsSleeping(const RigidBody& rb) const {
    const BodyRecord* b = impl_->Find(rb);
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace sb
