/*
 * Adds up the life of a boss from the targets below it and stages its collapse. Setup collects the
 * heads that both sums read, so before it runs both are zero and the boss counts as defeated.
 */
#include "src/core/Boss.h"

#include "src/core/BrokenElem.h"
#include "src/core/HitTarget.h"
#include "src/core/Wall.h"

namespace sb {

void Boss::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("deathExplosion", deathExplosion);
    shownMaxLife_ = MaxLife();
    shownCurrentLife_ = CurrentLife();
    r.State("MaxLife", shownMaxLife_);
    r.State("CurrentLife", shownCurrentLife_);
}

// Clearing first lets Setup run again without counting a head twice.
void Boss::Setup() {
    subTargets_.clear();
    for (HitTarget* target : Owner().GetComponentsInChildren<HitTarget>())
        subTargets_.emplace_back(target);
}

void Boss::Start() {
    for (BrokenElem* elem : Owner().GetComponentsInChildren<BrokenElem>(true))
        elem->OnStart();
}

// Heads with hit counts of 3 and 5 give 8. A head that no longer exists adds nothing.
std::int32_t Boss::MaxLife() const {
    std::int32_t sum = 0;
    for (const Ref<HitTarget>& ref : subTargets_)
        if (const HitTarget* t = ref.Get())
            sum += t->hitCount;
    return sum;
}

std::int32_t Boss::CurrentLife() const {
    // A head destroyed after its death has nothing left.
    std::int32_t sum = 0;
    for (const Ref<HitTarget>& ref : subTargets_)
        if (const HitTarget* t = ref.Get())
            sum += t->RemainingHitCount();
    return sum;
}

void Boss::Kill() {
    for (Wall* wall : Owner().GetComponentsInChildren<Wall>(true))
        wall->HideMain();
    // Pieces that already fell are skipped: a second Activate would start another shrink on them.
    for (BrokenElem* elem : Owner().GetComponentsInChildren<BrokenElem>(true))
        if (!elem->Activated())
            elem->Activate();
    if (deathExplosion)
        deathExplosion->ExplodeAt(Owner().Position(), Owner());
}

} // namespace sb
