#pragma once

#include "engine/base/Event.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "src/core/ExplosionDef.h"

#include <optional>

namespace sb {

// The ball the cannon fires. It hits the targets it touches, flies on through the ones it breaks,
// and, fired as explosive, explodes on its first live target.
class ThrownObject : public Component {
    SB_OBJECT(ThrownObject, Component)
public:
    Ref<RigidBody> body;
    Ref<SceneObject> extraTrail; // shown for balls fired in a fire mode
    Vec3 angularVelocityMin{0, 0, 0};
    Vec3 angularVelocityMax{0, 0, 0};
    AssetRef<ExplosionDef> explosionDef; // used when the ball is explosive
    AssetRef<SceneObject> hitFx;         // the spark of every hit on a live target (plain balls)
    // Raised by Setup with whether the ball is an extra one, so its look can follow.
    GameEvent<bool> onSetup;

    void Reflect(Reflector& r) override;

    // Right after the ball is taken from the pool, before it is activated.
    void Setup(bool extra, bool exploding, bool fire);
    // Launch velocity (mass ignored) and a random spin.
    void Throw(const Vec3& force);

    bool Exploding() const { return exploding_; }
    // Whether the last set-up made it an extra ball; none before the first.
    std::optional<bool> Extra() const { return extra_; }
    Vec3 LastVelocity() const { return lastVelocity_; }

protected:
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    // The body's contact filter: the solver ignores the contact with a target this ball breaks.
    void FlyThroughWhatBreaks();

    bool exploding_ = false;
    std::optional<bool> extra_;
    Vec3 lastVelocity_{0, 0, 0};
};

} // namespace sb
