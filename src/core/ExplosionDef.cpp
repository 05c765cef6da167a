/*
 * Turns authored settings into a blast: one sphere query finds the colliders, the bodies behind
 * them are pushed and twisted, bombs near enough are set off after a delay, and the effect plays
 * last. The methods are const, so explosions leave the settings unchanged.
 */
#include "src/core/ExplosionDef.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "src/core/Bomb.h"
#include "src/core/WorldFx.h"

namespace sb {

void ExplosionDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("explosionFx", explosionFx);
    r.Field("explosionRadius", explosionRadius);
    r.Field("explosionForce", explosionForce);
    r.Field("explosionDy", explosionDy);
    r.Field("addTorque", addTorque);
    r.Field("explosionReduceWithDist", explosionReduceWithDist);
    r.Field("triggerBombRadius", triggerBombRadius);
    r.Field("triggerBombDelay", triggerBombDelay);
}

void ExplosionDef::ExplodeAt(const Vec3& explosionPos, SceneObject& parent) const {
    Scene* scene = parent.GetScene();
    if (scene && explosionRadius > 0) {
        // Chained bombs explode inside this loop and may destroy colliders it still holds: the
        // references read as none then, and those colliders are skipped.
        const std::vector<Ref<Collider>> hits = scene->System<PhysicsWorld>().OverlapSphere(
            explosionPos, explosionRadius, QueryTriggers::COLLIDE);
        // Zero stands for a push that does not weaken with distance.
        const float falloff = explosionReduceWithDist ? explosionRadius : 0.0f;
        for (const Ref<Collider>& ref : hits) {
            Collider* collider = ref.Get();
            if (!collider)
                continue;
            // This runs per collider, so a body with two colliders in the sphere is pushed twice.
            if (RigidBody* body = collider->GetComponentInParent<RigidBody>()) {
                body->AddExplosionForce(explosionForce, explosionPos, falloff, explosionDy,
                                        ForceMode::IMPULSE);
                body->AddRelativeTorque(addTorque, ForceMode::IMPULSE);
            }
            collider = ref.Get();
            if (!collider)
                continue;
            // Only bombs the sphere query found get this far, and the distance is taken to the
            // collider object's position, not its surface.
            Bomb* bomb = collider->GetComponentInParent<Bomb>();
            if (bomb && !bomb->Dead() &&
                glm::length(collider->Owner().Position() - explosionPos) <= triggerBombRadius)
                bomb->ChainTrigger(triggerBombDelay);
        }
    }
    // Outside the radius check, so a zero radius still plays the effect at size 1; a radius of 6
    // gives size 2.
    PlayEffect(parent, EffectSize());
}

void ExplosionDef::PlayEffect(SceneObject& parent, float size) const {
    PlayWorldFx(explosionFx, &parent, parent.Parent(), size);
}

} // namespace sb
