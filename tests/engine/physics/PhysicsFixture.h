/*
 * Shared base of the physics tests: builders for common bodies, stepping by exact physics steps,
 * and two components that observe or drive a simulation. A test builds objects in the scene
 * inherited from SceneFixture, may attach a ContactProbe to log callbacks or a FixedDriver to act
 * before each step, then steps and inspects the result. The builders return plain pointers to
 * objects that the scene creates.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace sb::testing {

// Records the physics callbacks its object receives.
class ContactProbe : public Component {
    SB_OBJECT(ContactProbe, Component)
public:
    // For trigger events the collision stays default-constructed, since those callbacks pass just
    // the other collider.
    struct Entry {
        std::string kind;  // "enter", "exit", "trigger enter", "trigger exit"
        std::string other; // the other collider's object
        Collision collision;
    };
    std::vector<Entry> entries;
    // Optional hooks that let a test act from inside a callback. Left empty, the probe merely
    // records.
    std::function<void(const Collision&)> onEnter;
    std::function<void(Collider&)> onTriggerEnter;

    // Names of the other objects for one kind of event, in the order received and with repeats
    // kept. The match is on the whole string, so "enter" does not pick up "trigger enter".
    std::vector<std::string> Kinds(const std::string& kind) const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            if (e.kind == kind)
                out.push_back(e.other);
        return out;
    }

    // The entry is stored before the hook runs, so a hook that looks at the entries finds the
    // current event there. A contact without a collider is logged as "?".
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({"enter", c.collider ? c.collider->Owner().Name() : "?", c});
        if (onEnter)
            onEnter(c);
    }
    void OnCollisionExit(const Collision& c) override {
        entries.push_back({"exit", c.collider ? c.collider->Owner().Name() : "?", c});
    }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({"trigger enter", other.Owner().Name(), {}});
        if (onTriggerEnter)
            onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        entries.push_back({"trigger exit", other.Owner().Name(), {}});
    }
};

// Runs a function in every FixedUpdate, before the physics step.
class FixedDriver : public Component {
    SB_OBJECT(FixedDriver, Component)
public:
    std::function<void()> run;

protected:
    void FixedUpdate() override {
        // An empty function would throw when called, and a driver has none until the test assigns
        // it.
        if (run)
            run();
    }
};

class PhysicsFixture : public SceneFixture {
protected:
    PhysicsWorld& World() { return scene->System<PhysicsWorld>(); }

    // Exactly one physics step: one frame of the fixed delta.
    void PhysicsStep(int steps = 1) { Step(steps, 0.02); }

    // The position is local to the parent when there is one and in world space otherwise.
    SceneObject* Object(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject* o = scene->CreateObject(name, parent);
        if (parent)
            o->SetLocalPosition(position);
        else
            o->SetPosition(position);
        return o;
    }

    // A static 40 x 1 x 40 slab whose top is at y = 0.
    SceneObject* Ground() {
        SceneObject* g = Object("Ground", {0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }

    // A dynamic box with its size given as full edge lengths. Callers that want it kinematic or
    // weightless change the body afterwards, before stepping.
    SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                     float mass = 1, SceneObject* parent = nullptr) {
        SceneObject* o = Object(name, position, parent);
        o->AddComponent<BoxCollider>()->SetSize(size);
        o->AddComponent<RigidBody>()->SetMass(mass);
        return o;
    }

    SceneObject* Ball(const std::string& name, const Vec3& position, float radius = 0.5f, float mass = 1) {
        SceneObject* o = Object(name, position);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        o->AddComponent<RigidBody>()->SetMass(mass);
        return o;
    }

    // The object must have a RigidBody: the pointer is dereferenced without a check.
    static RigidBody& Body(SceneObject* o) { return *o->GetComponent<RigidBody>(); }

    // Keeps the order of the query result so that tests can compare it. A reference that no longer
    // points to a collider becomes "none" and still takes its place in the list.
    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
        std::vector<std::string> out;
        for (const Ref<Collider>& c : colliders)
            out.push_back(c ? c->Owner().Name() : "none");
        return out;
    }
};

} // namespace sb::testing
