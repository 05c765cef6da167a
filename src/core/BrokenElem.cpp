/*
 * Holds a breakable piece still until it is activated, then releases it to physics, shrinks it to
 * nothing and destroys it. OnStart may hide the piece beforehand, and Activate shows it again.
 */
#include "src/core/BrokenElem.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

namespace sb {

void BrokenElem::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("startVisible", startVisible);
    r.Field("removeCollider", removeCollider);
    r.State("Activated", activated_);
}

void BrokenElem::Awake() {
    activated_ = false;
    body_ = Ref<RigidBody>(GetComponent<RigidBody>());
    if (RigidBody* b = body_.Get())
        b->SetKinematic(true);
}

void BrokenElem::OnStart() {
    if (!startVisible)
        Owner().SetActive(false);
}

void BrokenElem::Activate() {
    // Activating a hidden piece creates its components first (its body turns kinematic there), so
    // the release comes after.
    Owner().SetActive(true);
    // Set after SetActive, because an Awake triggered there resets the flag to false.
    activated_ = true;
    if (!body_)
        body_ = Ref<RigidBody>(GetComponent<RigidBody>());
    if (RigidBody* b = body_.Get()) {
        b->SetKinematic(false);
        b->WakeUp();
    }
    // Sets the state both ways: colliders that were disabled are switched on when removeCollider
    // is false.
    for (Collider* c : Owner().GetComponentsInChildren<Collider>(true))
        c->SetEnabled(!removeCollider);
    StartRoutine(Shrink());
}

Routine BrokenElem::Shrink() {
    const Vec3 startScale = Owner().LocalScale();
    float remaining = kShrinkDuration;
    for (;;) {
        co_await EndOfFrame{};
        remaining -= Time().DeltaTime();
        // Tested before scaling, so the scale never reaches zero or turns negative. With half of
        // kShrinkDuration left, the piece has half its starting scale.
        if (remaining <= 0) {
            sb::Destroy(&Owner());
            co_return;
        }
        Owner().SetLocalScale(startScale * (remaining / kShrinkDuration));
    }
}

} // namespace sb
