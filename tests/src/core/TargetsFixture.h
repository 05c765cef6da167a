/*
 * Gives the target and section tests a physics scene and builders for the objects they need. Each
 * builder assembles components in code and returns a raw pointer to an object the scene owns,
 * while effects are templates held by shared references. Targets and balls are put together while
 * inactive, so that their references are in place when they wake. Definitions are shared with the
 * objects built, and tests adjust them before the set-up that reads them.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "src/core/Bomb.h"
#include "src/core/BrokenElem.h"
#include "src/core/CoreDef.h"
#include "src/core/ExplosionDef.h"
#include "src/core/HitTarget.h"
#include "src/core/ThrownObject.h"
#include "src/toolkit/effects/FX.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>

namespace sb::testing {

// A physics scene with helpers to build targets, pieces, balls and explosions the way section and
// ball templates do.
class TargetsTest : public SceneFixture {
protected:
    TargetsTest() : def(std::make_shared<CoreDef>()) {
        world = &scene->System<PhysicsWorld>();
        // Without gravity, bodies move only by the velocities a test gives them, so distances and
        // times can be worked out exactly.
        world->SetGravity({0, 0, 0});
    }

    // A box with a body (kinematic until activated, as targets are) and a renderer.
    SceneObject* Box(const std::string& name, const Vec3& pos, SceneObject* parent = nullptr,
                     bool body = true) {
        SceneObject* o = scene->CreateObject(name, parent);
        o->SetPosition(pos);
        o->AddComponent<BoxCollider>();
        o->AddComponent<MeshRenderer>();
        if (body)
            o->AddComponent<RigidBody>();
        return o;
    }

    // The order matters: the object is switched off, given its parts and pieces, then the target
    // component with its references, then switched on, and Setup runs last. T can be a subclass,
    // which lets a test reach protected callbacks.
    template <class T = HitTarget>
    T* Target(const std::string& name, const Vec3& pos, bool breakable, int hitCount,
              SceneObject* parent = nullptr, int pieces = 0) {
        SceneObject* o = scene->CreateObject(name, parent);
        o->SetActive(false);
        o->SetPosition(pos);
        o->AddComponent<BoxCollider>();
        auto* renderer = o->AddComponent<MeshRenderer>();
        auto* body = o->AddComponent<RigidBody>();
        for (int i = 0; i < pieces; ++i) {
            // Pieces are created before the target component, so they already exist when it wakes.
            // Their names share the prefix "Piece", which lets CountChildren find them together.
            SceneObject* piece = scene->CreateObject("Piece" + std::to_string(i), o);
            piece->SetLocalPosition({0.25f * static_cast<float>(i), 0, 0});
            piece->SetLocalScale(Vec3(0.5f));
            piece->AddComponent<BoxCollider>();
            piece->AddComponent<RigidBody>();
            piece->AddComponent<BrokenElem>()->startVisible = false;
        }
        auto* t = o->AddComponent<T>();
        t->body = Ref<RigidBody>(body);
        t->renderer = Ref<MeshRenderer>(renderer);
        t->breakable = breakable;
        t->hitCount = hitCount;
        o->SetActive(true);
        t->Setup(def.get());
        return t;
    }

    // A ball flying with a velocity, as the cannon launches it.
    ThrownObject* Ball(const Vec3& pos, const Vec3& velocity, bool explosive = false) {
        SceneObject* o = scene->CreateObject("Ball");
        o->SetActive(false);
        o->SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = o->AddComponent<RigidBody>();
        // Swept, as the ball templates are.
        body->SetCollisionDetection(detection);
        auto* ball = o->AddComponent<ThrownObject>();
        ball->body = Ref<RigidBody>(body);
        // Every ball of a test refers to the same explosion definition, so changing its fields
        // affects them all.
        ball->explosionDef = AssetRef<ExplosionDef>(explosion, "defs/explosion");
        ball->Setup(false, explosive, false);
        o->SetActive(true);
        // The throw comes last, once the ball is set up and active.
        ball->Throw(velocity);
        return ball;
    }

    // An effect template whose plays can be counted by name under their parent.
    AssetRef<SceneObject> Effect(const std::string& name) {
        auto fx = std::make_shared<SceneObject>(name);
        fx->AddComponent<FX>();
        return AssetRef<SceneObject>(fx, "templates/fx/" + name);
    }

    static int CountChildren(const SceneObject& parent, const std::string& name) {
        int n = 0;
        // Searching backwards from position 0 can only match at the start of the name, so "Piece"
        // counts Piece0 and Piece1 alike. Only direct children that are switched on count; hidden
        // pieces and deeper descendants do not.
        for (const auto& c : parent.Children())
            n += c->Name().rfind(name, 0) == 0 && c->ActiveSelf() ? 1 : 0;
        return n;
    }

    std::shared_ptr<CoreDef> def;
    CollisionDetectionMode detection = CollisionDetectionMode::CONTINUOUS; // of the balls made next
    std::shared_ptr<ExplosionDef> explosion = std::make_shared<ExplosionDef>();
    // Borrowed from the scene, which owns it.
    PhysicsWorld* world = nullptr;
};

} // namespace sb::testing
