/*
 * When it starts, replaces the hit count of one target found in its hierarchy; without a target it
 * does nothing.
 */
#include "src/core/HitCountOverride.h"

#include "src/core/HitTarget.h"

namespace sb {

void HitCountOverride::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("hitCount", hitCount);
}

void HitCountOverride::Start() {
    if (HitTarget* target = GetComponentInChildren<HitTarget>())
        target->OverrideHitCount(hitCount);
}

} // namespace sb
