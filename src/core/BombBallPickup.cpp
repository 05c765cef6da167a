/*
 * Turns a hit on the pickup into its reward and its farewell effects. The base class handles the
 * hit first, then listeners are told, motion and animation stop, and the sparkle and explosion
 * play at the place where it was taken. Without a hit none of this happens.
 */
#include "src/core/BombBallPickup.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "src/core/MovingPickup.h"
#include "src/toolkit/effects/FX.h"

namespace sb {

void BombBallPickup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pickupFx", pickupFx);
    r.Field("anim", anim);
    r.Field("systems", systems);
    r.Field("pickupExplosion", pickupExplosion);
    r.Field("onPickup", onPickup);
}

void BombBallPickup::Explode(bool hit) {
    HitTarget::Explode(hit);
    if (!hit)
        return;
    onPickup.Invoke();
    // Removed at once rather than later, so the mover is already gone when the effects below use
    // the position.
    if (MovingPickup* moving = GetComponent<MovingPickup>())
        sb::DestroyImmediate(moving);
    if (Animator* a = anim.Get())
        a->SetEnabled(false);
    // The pickup's own sparkle, not a world effect: the capture mode leaves it alone.
    FX::TryPlayInstance(FX::Of(pickupFx), &Owner(), Owner().Parent());
    if (pickupExplosion)
        pickupExplosion->ExplodeAt(Owner().Position(), Owner());
    else
        Log::Error("The pickup " + Owner().Name() + " has no pickupExplosion", this);
    for (const Ref<ParticleSystem>& ref : systems)
        if (ParticleSystem* p = ref.Get()) {
            // Both rates go to zero because a system may emit by time, by distance travelled or by
            // both.
            p->SetRateOverTime(0);
            p->SetRateOverDistance(0);
        }
}

} // namespace sb
