/*
 * Carries a target from set-up to its death. Awake holds the body kinematic and gathers the
 * pieces, Setup loads the hit count and mass, and Activate hands the body to physics. From then on
 * ball hits, fall zones and the distance check in FixedUpdate all lead to Explode. It raises
 * dead_, which shuts those three ways in, and then either releases the pieces or shrinks the
 * object away.
 */
#include "src/core/HitTarget.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Scene.h"
#include "src/core/BrokenElem.h"
#include "src/core/FallZone.h"
#include "src/core/PlayAreaConstants.h"
#include "src/core/TargetsGroup.h"
#include "src/core/ThrownObject.h"
#include "src/core/WorldFx.h"

#include <cmath>

namespace sb {

void HitTarget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("body", body);
    r.Field("renderer", renderer);
    r.Field("breakable", breakable);
    r.Field("hitCount", hitCount);
    r.Field("canMove", canMove);
    r.Field("hitMinMag", hitMinMag);
    r.Field("hitFx", hitFx);
    r.Field("animator", animator);
    r.Field("keepMaterial", keepMaterial);
    r.Field("brokenElemOnEveryHit", brokenElemOnEveryHit);
    r.Field("onHit", onHit);
    r.Field("onDeath", onDeath);
    r.State("Active", active_);
    r.State("Dead", dead_);
    r.State("RemainingHitCount", remainingHitCount_);
}

void HitTarget::Awake() {
    active_ = false;
    dead_ = false;
    elems_.clear();
    // Only a breakable target collects pieces, so for the others elems_ stays empty and Hit has no
    // debris to throw.
    if (breakable) {
        for (BrokenElem* elem : Owner().GetComponentsInChildren<BrokenElem>(true)) {
            elems_.emplace_back(elem);
            elem->OnStart();
        }
    }
    SetKinematic(true);
}

void HitTarget::Setup(const CoreDef* def) {
    coreDef_ = def;
    remainingHitCount_ = hitCount;
    UpdateMass();
}

// Both counts change: Setup copies hitCount into the remaining hits, so a later Setup keeps the
// override, while one that has already run is corrected here.
void HitTarget::OverrideHitCount(std::int32_t newHitCount) {
    hitCount = newHitCount;
    remainingHitCount_ = newHitCount;
    if (!dead_)
        onWorn.Invoke();
}

// Fall zones are ignored until this has run, but the distance check in FixedUpdate applies even
// before.
void HitTarget::Activate() {
    active_ = true;
    if (RigidBody* b = body.Get()) {
        if (canMove)
            SetKinematic(false);
        b->Sleep();
    }
}

void HitTarget::SetKinematic(bool isKinematic) {
    RigidBody* b = body.Get();
    if (!b)
        return;
    // Speculative detection is set before the switch either way, and CONTINUOUS only once the body
    // is dynamic, so this method never leaves a kinematic body in CONTINUOUS mode.
    b->SetCollisionDetection(CollisionDetectionMode::CONTINUOUS_SPECULATIVE);
    b->SetKinematic(isKinematic);
    if (!isKinematic)
        b->SetCollisionDetection(CollisionDetectionMode::CONTINUOUS);
}

void HitTarget::UpdateMass() {
    RigidBody* b = body.Get();
    if (!b)
        return;
    const float modifier = coreDef_ ? coreDef_->targetsMassModifier : 1.0f;
    const Vec3 s = Owner().LossyScale();
    // Scales the mass the body has now, so calls compound: mass 2 with modifier 1.5 and scale (2,
    // 1, 1) becomes 6, and a second call would make it 18. Run it once per body.
    b->SetMass(b->Mass() * modifier * s.x * s.y * s.z);
}

bool HitTarget::HandleHit(Component* /*from*/) {
    if (dead_)
        return false;
    // Listeners run before the count drops, so they still read the old number. With hitCount 2,
    // the first hit leaves 1 and sheds debris, and the second leaves 0 and breaks the target. An
    // unbreakable target just counts on below zero.
    onHit.Invoke();
    --remainingHitCount_;
    if (remainingHitCount_ <= 0) {
        if (breakable)
            Explode(true);
    } else if (breakable) {
        Hit(false);
    }
    if (!dead_)
        onWorn.Invoke();
    return true;
}

void HitTarget::Hit(bool final) {
    if (!elems_.empty() && (final || brokenElemOnEveryHit)) {
        // Copy the list: a released piece may go away while we walk it.
        const std::vector<Ref<BrokenElem>> pieces = elems_;
        for (const Ref<BrokenElem>& ref : pieces) {
            BrokenElem* elem = ref.Get();
            if (!elem)
                continue;
            // The last hit releases the pieces themselves, passing over those already released.
            // Earlier hits throw copies, so the originals are still in place for the final break.
            if (final) {
                if (!elem->Activated())
                    elem->Activate();
                continue;
            }
            SceneObject& piece = elem->Owner();
            Scene* scene = GetScene();
            if (!scene)
                continue;
            InstantiateParams params;
            // The copy shares the piece's parent, so the local scale and rotation copied below
            // mean the same for both.
            params.parent = piece.Parent();
            SceneObject* copy = scene->Instantiate(piece, params);
            copy->SetPosition(piece.Position());
            copy->SetLocalScale(piece.LocalScale());
            copy->SetLocalRotation(piece.LocalRotation());
            if (BrokenElem* debris = copy->GetComponent<BrokenElem>())
                debris->Activate();
        }
    }
    if (Animator* a = animator.Get())
        a->SetTrigger("Hit");
    PlayHitFx();
}

void HitTarget::PlayHitFx() {
    PlayWorldFx(hitFx, &Owner(), Owner().Parent());
}

void HitTarget::Explode(bool /*hit*/) {
    // Set before onDeath is raised, so a listener that leads to another hit on this target is
    // turned away by HandleHit.
    dead_ = true;
    onDeath.Invoke();
    if (!breakable) {
        StartRoutine(ShrinkAndDestroy());
        return;
    }
    // The look and the solid colliders go off before Hit(true). In the other order this loop would
    // also switch off the colliders of pieces just released.
    if (MeshRenderer* r = renderer.Get())
        r->SetEnabled(false);
    for (Collider* c : Owner().GetComponentsInChildren<Collider>(true))
        if (!c->IsTrigger())
            c->SetEnabled(false); // the released pieces switch theirs back on
    SetKinematic(true);
    Hit(true);
}

Routine HitTarget::ShrinkAndDestroy() {
    float remaining = kShrinkDuration;
    // The scale is absolute, running from 1 towards 0 whatever the object had before: with half
    // the time left it is 0.5. The object is destroyed as soon as no time is left, so no zero or
    // negative scale is ever set.
    Owner().SetLocalScale(Vec3(1.0f));
    co_await EndOfFrame{};
    for (;;) {
        remaining -= Time().DeltaTime();
        if (remaining <= 0) {
            sb::Destroy(&Owner());
            co_return;
        }
        Owner().SetLocalScale(Vec3(remaining / kShrinkDuration));
        co_await EndOfFrame{};
    }
}

void HitTarget::FixedUpdate() {
    if (dead_)
        return;
    const Vec3 p = Owner().Position();
    const float d2 = p.x * p.x + p.y * p.y + p.z * p.z;
    // A comparison with NaN is false, so without the isnan test a target with a broken position
    // would never die. Both sides are squared, which saves the root: a target 51 units out gives
    // 2601 against 2500.
    if (std::isnan(d2) || d2 > PlayAreaConstants::projMaxDistSqr)
        Explode(false);
}

void HitTarget::OnCollisionEnter(const Collision& collision) {
    const SceneObject* other = collision.object.Get();
    // Thrown objects are left to HandleHit, which already plays the effect through Hit when a
    // breakable target is struck.
    if (!other || other->GetComponent<ThrownObject>())
        return;
    if (glm::length(collision.relativeVelocity) > hitMinMag)
        PlayHitFx();
}

void HitTarget::OnTriggerEnter(Collider& other) {
    if (!active_ || dead_)
        return;
    if (other.Owner().GetComponent<FallZone>())
        Explode(false);
}

} // namespace sb
