/*
 * Shows a life total as a row of pooled units whose animators are switched on or off. The size of
 * units_ tells SetHp whether the row must be rebuilt.
 */
#include "src/core/UIBossHp.h"

#include "engine/scene/Scene.h"
#include "src/toolkit/pooling/PoolsManager.h"

namespace sb {

void UIBossHp::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("slotsCont", slotsCont);
    r.Field("hpUnitPrefab", hpUnitPrefab);
}

void UIBossHp::SetHp(std::int32_t hp, std::int32_t max) {
    SceneObject* cont = slotsCont.Get();
    if (static_cast<std::size_t>(max < 0 ? 0 : max) != units_.size()) {
        // Runs from the last child down, so a child leaving the container does not shift those
        // still to be released.
        if (cont)
            for (std::size_t i = cont->ChildCount(); i-- > 0;)
                Pooling::PoolsManager::ReleaseObject(cont->Child(i));
        units_.clear();
        if (cont && hpUnitPrefab) {
            for (std::int32_t i = 0; i < max; ++i) {
                SceneObject* unit = Pooling::PoolsManager::InstantiatePrefab(hpUnitPrefab, cont, Vec3(0),
                                                                             math::Identity(), true);
                if (!unit)
                    break;
                Animator* anim = unit->GetComponentInChildren<Animator>(true);
                if (anim)
                    anim->SetBool("on", true);
                // Stored even when null, so that index i still stands for life point i.
                units_.emplace_back(anim);
            }
        }
    }
    // With hp 2 and max 5, units 0 and 1 are on and 2 to 4 are off.
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (Animator* anim = units_[i].Get())
            anim->SetBool("on", static_cast<std::int32_t>(i) < hp);
}

} // namespace sb
