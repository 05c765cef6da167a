#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace sb {

// The explosion shared by everything that explodes: it pushes bodies around and sets off nearby
// bombs. It never counts as a hit on a target.
class ExplosionDef : public Asset {
    SB_OBJECT(ExplosionDef, Asset)
public:
    AssetRef<SceneObject> explosionFx; // played at the end of every explosion
    float explosionRadius = 0;
    float explosionForce = 0;
    float explosionDy = 0;   // lift: the push centre is lowered by this much
    Vec3 addTorque{0, 0, 0}; // angular impulse in each body's own axes
    bool explosionReduceWithDist = false;
    float triggerBombRadius = 0;
    float triggerBombDelay = 0.1f;

    void Reflect(Reflector& r) override;

    // Explodes at a world position; the effect is placed at `parent`, under its parent, sized to
    // the radius.
    void ExplodeAt(const Vec3& explosionPos, SceneObject& parent) const;

    // The radius the explosion effects are drawn for: a bigger blast scales its effect up.
    static constexpr float kEffectRadius = 3.0f;
    float EffectSize() const { return explosionRadius > 0 ? explosionRadius / kEffectRadius : 1.0f; }
    // Only the effect, at `size` times its drawn size (a death burst that pushes nothing).
    void PlayEffect(SceneObject& parent, float size) const;
};

} // namespace sb
