#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "src/core/CoreDef.h"

#include <cstdint>
#include <vector>

namespace sb {

class BrokenElem;

// Anything a ball can knock down or break. It counts the ball hits it takes, may break into pieces
// after hitCount hits, and dies when it breaks, falls into a fall zone or leaves the play area. Its
// death is what clears a section.
class HitTarget : public Component {
    SB_OBJECT(HitTarget, Component)
public:
    Ref<RigidBody> body;
    Ref<MeshRenderer> renderer;  // the intact look, switched off when it breaks
    bool breakable = false;      // false: hits are only counted, it must be knocked off
    std::int32_t hitCount = 1;   // hits a breakable target takes before it breaks
    bool canMove = true;         // activation turns the body dynamic
    float hitMinMag = 1.0f;      // relative speed above which a non-ball contact plays hitFx
    AssetRef<SceneObject> hitFx; // effect template
    Ref<Animator> animator;      // gets "Hit"
    bool keepMaterial = false;   // the ambiance leaves its materials alone
    bool brokenElemOnEveryHit = true;
    GameEvent<> onHit;
    GameEvent<> onDeath;

    void Reflect(Reflector& r) override;

    // Section set-up: the tuning, the hit count and the mass (the ambiance paints the section once it
    // is set up, through the core controller's onSectionCreated).
    void Setup(const CoreDef* def);
    void OverrideHitCount(std::int32_t newHitCount);
    // The section goes live: the body turns dynamic (when canMove) and sleeps until touched.
    void Activate();
    void SetKinematic(bool isKinematic);
    void UpdateMass();
    // Whether the ambiance gives the target its themed material.
    virtual bool TakesAmbianceMaterial() const { return !keepMaterial; }
    // A ball struck the target. False when it was already dead.
    bool HandleHit(Component* from);
    // The death of the target; hit tells a ball's doing from a fall or an escape.
    virtual void Explode(bool hit);

    // Whether a ball hit now would break it: a ball that strikes such a target flies on through.
    bool BreaksOnNextHit() const { return !dead_ && breakable && remainingHitCount_ <= 1; }

    bool Active() const { return active_; }
    bool Dead() const { return dead_; }
    std::int32_t RemainingHitCount() const { return remainingHitCount_; }
    const CoreDef* GetCoreDef() const { return coreDef_; }
    const std::vector<Ref<BrokenElem>>& Elems() const { return elems_; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    // Debris, the "Hit" trigger and the hit effect.
    void Hit(bool final);
    void PlayHitFx();

private:
    Routine ShrinkAndDestroy();

    bool active_ = false;
    bool dead_ = false;
    std::int32_t remainingHitCount_ = 0;
    const CoreDef* coreDef_ = nullptr;
    std::vector<Ref<BrokenElem>> elems_;
};

} // namespace sb
