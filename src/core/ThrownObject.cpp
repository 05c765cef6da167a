#include "src/core/ThrownObject.h"
#include "src/core/WorldFx.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Scene.h"
#include "src/core/HitTarget.h"
#include "src/core/PlayAreaConstants.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/vibration/VibrationManager.h"
#include <cmath>

namespace sb {

using Vibration::VibrationManager;
using Vibration::VibrationType;

void ThrownObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("body", body);
    r.Field("extraTrail", extraTrail);
    r.Field("angularVelocityMin", angularVelocityMin);
    r.Field("angularVelocityMax", angularVelocityMax);
    r.Field("explosionDef", explosionDef);
    r.Field("hitFx", hitFx);
    r.State("exploding", exploding_);
    r.State("lastVelocity", lastVelocity_);
}

void ThrownObject::Setup(bool extra, bool exploding, bool fire) {
    extra_ = extra;
    exploding_ = exploding;
    if (SceneObject* trail = extraTrail.Get())
        trail->SetActive(fire);
    onSetup.Invoke(extra);
}

void ThrownObject::Throw(const Vec3& force) {
    RigidBody* b = body.Get();
    FlyThroughWhatBreaks();
    if (b)
        b->AddForce(force, ForceMode::VELOCITY_CHANGE);
    VibrationManager::Vibrate(VibrationType::SMALL);
    // One draw a statement: the order of a call's arguments is the compiler's choice. Last axis
    // first, as the desktop build has always drawn them, so seeded runs play as before.
    const float spinZ = Random::Range(angularVelocityMin.z, angularVelocityMax.z);
    const float spinY = Random::Range(angularVelocityMin.y, angularVelocityMax.y);
    const float spinX = Random::Range(angularVelocityMin.x, angularVelocityMax.x);
    const Vec3 spin(spinX, spinY, spinZ);
    if (b)
        b->SetAngularVelocity(spin);
}

void ThrownObject::FlyThroughWhatBreaks() {
    RigidBody* b = body.Get();
    if (!b)
        return;
    // Decided before the solver, so the ball keeps its velocity exactly instead of bouncing and
    // being set back; the contact is still reported, and OnCollisionEnter counts the hit.
    b->SetContactFilter([self = Ref<ThrownObject>(this)](const SceneObject& other) {
        const HitTarget* target = other.GetComponent<HitTarget>();
        return !(self && target && target->BreaksOnNextHit());
    });
}

void ThrownObject::FixedUpdate() {
    if (RigidBody* b = body.Get())
        lastVelocity_ = b->Velocity();
    // A ball that has left the play area can hit nothing any more: back to the pool, so sections
    // with unlimited balls keep a bounded number of them.
    const Vec3 p = Owner().Position();
    const float d2 = glm::dot(p, p);
    if (std::isnan(d2) || d2 > PlayAreaConstants::projMaxDistSqr)
        Pooling::PoolsManager::ReleaseObject(&Owner());
}

void ThrownObject::OnCollisionEnter(const Collision& collision) {
    SceneObject* other = collision.object.Get();
    HitTarget* target = other ? other->GetComponent<HitTarget>() : nullptr;
    if (!target)
        return;
    // A hit that breaks the target had no response (FlyThroughWhatBreaks): the ball flies on.
    if (!target->HandleHit(this))
        return;
    if (!exploding_) {
        VibrationManager::Vibrate(VibrationType::SMALL);
        // Left where the hit was, beside the target, not carried on by the ball.
        PlayWorldFx(hitFx, &Owner(), target->Owner().Parent());
        return;
    }
    if (explosionDef)
        explosionDef->ExplodeAt(Owner().Position(), Owner());
    else
        Log::Error("The explosive ball " + Owner().Name() + " has no explosionDef", this);
    VibrationManager::Vibrate(VibrationType::MEDIUM);
    // Balls come from the pool: give this one back rather than lose the copy.
    Pooling::PoolsManager::ReleaseObject(&Owner());
}

} // namespace sb
