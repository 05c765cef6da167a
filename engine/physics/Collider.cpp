/*
 * Enters a collider into its scene's physics world when it is enabled and takes it out when it is
 * disabled. In between, setters and queries reach that world through World(), which answers only
 * while the world holds this collider. Changes made outside that time notify nobody; the new
 * values simply wait in the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sb {

void Collider::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = World())
        world->RemoveCollider(*this);
}

void Collider::Changed() {
    if (PhysicsWorld* world = World())
        world->ColliderChanged(*this);
}

PhysicsWorld* Collider::World() const {
    if (!handle_)
        return nullptr;
    Scene* scene = GetScene();
    PhysicsWorld* world = scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
    // A non-zero handle is not enough: Holds also checks that the record points back at this very
    // collider.
    return world && world->Holds(*this) ? world : nullptr;
}

RigidBody* Collider::AttachedBody() const {
    if (!IsActiveAndEnabled())
        return nullptr;
    // The same rule the world applies: the nearest body taking part in the simulation.
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->InWorld())
                return body;
    return nullptr;
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    if (PhysicsWorld* world = World())
        return world->ClosestPoint(*this, point);
    // With no world to ask, the answer comes from the collider's own fields and transform, so a
    // disabled collider still gives one.
    return PhysicsWorld::ClosestPointDetached(*this, point);
}

bool Collider::InWorld() const {
    const PhysicsWorld* world = World();
    return world && world->ColliderInWorld(*this);
}

void Collider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("isTrigger", isTrigger_);
    r.Field("friction", friction_);
    r.Field("bounciness", bounciness_);
}

} // namespace sb
