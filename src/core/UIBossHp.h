#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace sb {

// The boss's health bar: one unit per point of life, lit while that point is left.
class UIBossHp : public Component {
    SB_OBJECT(UIBossHp, Component)
public:
    Ref<SceneObject> slotsCont;
    AssetRef<SceneObject> hpUnitPrefab; // one unit, with an animator taking the bool "on"

    void Reflect(Reflector& r) override;

    // Called every frame while the section has a boss; rebuilds the units only when max changes.
    void SetHp(std::int32_t hp, std::int32_t max);
    const std::vector<Ref<Animator>>& Units() const { return units_; }

private:
    std::vector<Ref<Animator>> units_;
};

} // namespace sb
