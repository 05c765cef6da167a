#pragma once

#include "engine/base/Object.h"
#include "engine/base/Reflect.h"
#include "engine/scene/GameTime.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace sb {

class SceneObject;
class Scene;
// Physics callback payloads; defined by the physics module.
class Collider;
struct Collision;

// The per-frame callbacks the scene keeps a list of callers for.
enum class FramePhase : std::uint8_t { FIXED_UPDATE, UPDATE, LATE_UPDATE };

// Behaviour attached to a scene object. The scene calls the lifecycle hooks in the order the
// frame loop promises; a component only overrides what it needs.
class Component : public Object {
    SB_OBJECT(Component, Object)
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Scene* GetScene() const;
    const GameTime& Time() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake, and its object active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    void Reflect(Reflector& r) override;

    // Physics callbacks, fired after each physics step by the physics module.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame callbacks a component does not override cost nothing: the first time the scene
    // reaches one of these defaults, it takes the component off that callback's list for good. An
    // override therefore never calls Component's own default (there is nothing in it to call).
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable called, OnDisable not yet
    bool pendingDestroy_ = false;
    std::int64_t awakeFrame_ = 0;
    std::uint64_t serial_ = 0;     // creation order in its scene, never reused
    std::uint8_t framePhases_ = 0; // the frame callback lists it is on
    std::uint8_t idlePhases_ = 0;  // callbacks found not overridden
    std::size_t sceneIndex_ = 0;
    std::size_t startSlot_ = NoSlot; // its place in the scene's start list
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
};

// What dynamic_cast<T*> answers for a component, read from the type list when T declares its own
// type there: the searches of components run every frame, and a cast compares type names.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        static const bool listed = *T::StaticType().cppType == typeid(std::remove_cv_t<T>);
        if (listed)
            return c && c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    }
    return dynamic_cast<T*>(c);
}

} // namespace sb
