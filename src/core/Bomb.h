#pragma once

#include "src/core/ExplosionDef.h"
#include "src/core/HitTarget.h"

namespace sb {

// An explosive target: broken by a ball or set off by another explosion, it explodes where it was.
class Bomb : public HitTarget {
    SB_OBJECT(Bomb, HitTarget)
public:
    AssetRef<ExplosionDef> explosionDef;

    void Reflect(Reflector& r) override;

    // Bombs keep their authored look under every ambiance.
    bool TakesAmbianceMaterial() const override { return false; }
    void Explode(bool hit) override;
    // Sets the bomb off, now (delay <= 0) or after delay seconds of game time.
    void ChainTrigger(float delay);

    Vec3 LastPos() const { return lastPos_; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Routine DelayedExplode(float delay);

    Vec3 lastPos_{0, 0, 0};
};

} // namespace sb
