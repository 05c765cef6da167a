#pragma once

#include "engine/render/ParticleSystem.h"
#include "src/core/ExplosionDef.h"
#include "src/core/HitTarget.h"

#include <vector>

namespace sb {

// A pickup flying next to the section: the first ball that hits it takes it, and the core controller
// grants the fire mode its listener stands for.
class BombBallPickup : public HitTarget {
    SB_OBJECT(BombBallPickup, HitTarget)
public:
    AssetRef<SceneObject> pickupFx;
    Ref<Animator> anim; // frozen when taken
    std::vector<Ref<ParticleSystem>> systems;
    AssetRef<ExplosionDef> pickupExplosion;
    GameEvent<> onPickup;

    void Reflect(Reflector& r) override;

    void Explode(bool hit) override;
};

} // namespace sb
