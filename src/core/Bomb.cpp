/*
 * Tracks the bomb's position every physics step and sets off its explosion there when it is hit or
 * chained. An Explode without a hit runs only the base behaviour.
 */
#include "src/core/Bomb.h"

#include "engine/base/Log.h"

namespace sb {

void Bomb::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("explosionDef", explosionDef);
    r.State("lastPos", lastPos_);
}

void Bomb::Awake() {
    Super::Awake();
    lastPos_ = Owner().Position();
}

void Bomb::FixedUpdate() {
    // Recorded before the base step, so the position is kept whatever that step does.
    lastPos_ = Owner().Position();
    Super::FixedUpdate();
}

void Bomb::Explode(bool hit) {
    HitTarget::Explode(hit);
    if (!hit)
        return;
    if (explosionDef)
        explosionDef->ExplodeAt(lastPos_, Owner());
    else
        Log::Error("The bomb " + Owner().Name() + " has no explosionDef: it dies without exploding", this);
}

void Bomb::ChainTrigger(float delay) {
    if (Dead())
        return;
    if (delay <= 0)
        Explode(true);
    else
        StartRoutine(DelayedExplode(delay));
}

Routine Bomb::DelayedExplode(float delay) {
    co_await WaitForSeconds{delay};
    // Something else may have killed the bomb during the wait.
    if (!Dead())
        Explode(true);
}

} // namespace sb
