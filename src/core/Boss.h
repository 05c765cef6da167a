#pragma once

#include "engine/scene/Component.h"
#include "src/core/ExplosionDef.h"

#include <cstdint>
#include <vector>

namespace sb {

class HitTarget;

// The root of a boss: its life is the sum of what its heads (the targets below it) have left.
class Boss : public Component {
    SB_OBJECT(Boss, Component)
public:
    AssetRef<ExplosionDef> deathExplosion; // may be absent

    void Reflect(Reflector& r) override;

    void Setup();
    bool IsDefeated() const { return CurrentLife() <= 0; }
    // The boss section has ended: walls drop their main look, every piece falls, it explodes.
    void Kill();
    std::int32_t MaxLife() const;
    std::int32_t CurrentLife() const;
    const std::vector<Ref<HitTarget>>& SubTargets() const { return subTargets_; }

protected:
    void Start() override;

private:
    std::vector<Ref<HitTarget>> subTargets_;
    // Copies for state dumps, which read fields after Reflect returns.
    std::int32_t shownMaxLife_ = 0;
    std::int32_t shownCurrentLife_ = 0;
};

} // namespace sb
