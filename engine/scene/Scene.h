#pragma once

#include "engine/base/Clock.h"
#include "engine/scene/GameTime.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sb {

// An engine service that takes part in the frame loop (physics, rendering, audio...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One physics step, after FixedUpdate ran on every component.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate.
    virtual void Render() {}
    // Called for a component just before the scene forgets it, so systems drop what they keep.
    virtual void OnComponentDestroyed(Component&) {}
};

struct InstantiateParams {
    SceneObject* parent = nullptr;
    std::optional<Vec3> position; // local to the parent when there is one
    std::optional<Quat> rotation; // local to the parent when there is one
    std::optional<bool> active;   // overrides the original's own active flag
    bool worldPositionStays = false;
};

// Owns root scene objects and runs the frame loop over them.
class Scene {
public:
    explicit Scene(Clock* clock = nullptr, std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    // --- objects
    // Creation returns null when what was made did not survive its own Awake or OnEnable. A parent
    // that is being destroyed is refused (logged): the new object becomes a root.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of any object or template, references inside the copied tree remapped to the copy.
    SceneObject* Instantiate(const SceneObject& original, const InstantiateParams& params = {});
    // Takes ownership of a detached tree (a loaded scene file) and brings it to life as a root.
    SceneObject* Adopt(std::unique_ptr<SceneObject> root);
    // Several roots at once (a scene file): all join the scene before any of them wakes up.
    void Adopt(std::vector<std::unique_ptr<SceneObject>> roots);

    // At the end of the frame (or after a delay in game seconds).
    void Destroy(Object* object, float delaySeconds = 0);
    // At once, from anywhere, callbacks included: the target and everything below it read as
    // destroyed from the first moment, leave the hierarchy and the frame lists, get OnDisable then
    // OnDestroy once each, and are freed once no loop can still hold them (see Graveyard).
    void DestroyImmediate(Object* object);

    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject* Find(std::string_view path) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : roots_)
            root->GetComponentsInChildren(out, includeInactive);
        return out;
    }
    std::size_t ComponentCount() const { return liveComponents_; }
    // Bumped whenever components are added or removed, objects move in the hierarchy, or an object's
    // activity in the hierarchy changes: what walks of the tree may keep until it moves on.
    std::uint64_t StructureVersion() const { return structureVersion_; }
    void NoteStructureChange() { ++structureVersion_; }

    // --- frame loop
    // One whole frame: time, fixed steps, Start, Update, routines, LateUpdate, rendering,
    // end-of-frame routines, deferred destruction.
    void Frame(double realDeltaSeconds);
    GameTime& Time() { return time_; }
    const GameTime& Time() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    Clock& GetClock() const { return *clock_; }
    void SetClock(Clock* clock);

    // --- systems
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The system of type T, created with (Scene&) on first use.
    template <class T>
    T& System() {
        if (T* s = FindSystem<T>())
            return *s;
        return static_cast<T&>(AddSystem(std::type_index(typeid(T)), std::make_unique<T>(*this)));
    }
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        return static_cast<T&>(AddSystem(std::type_index(typeid(T)), std::move(system)));
    }

    // --- internals the objects call
    void RegisterTree(SceneObject& root);
    void ActivateTree(SceneObject& root);
    void Refresh(SceneObject& object);
    void RegisterComponent(Component& c);
    void BringToLife(Component& c);
    // A started component that is live is on the list of each frame callback it may override;
    // it leaves them when it is disabled or destroyed, and a default callback drops it from its own.
    void JoinFrameLists(Component& c);
    void LeaveFrameLists(Component& c);
    void DropFromFrameList(Component& c, FramePhase phase);
    // How many components a phase's list holds (destroyed entries not yet compacted excluded).
    std::size_t FrameListSize(FramePhase phase) const;

private:
    SceneSystem& AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void Deactivate(Component& c);
    void DestroyTreeNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    static void MarkDead(Component& c);
    bool AcceptsParent(const SceneObject* parent, const std::string& childName) const;
    std::unique_ptr<SceneObject> Unlink(SceneObject& root);
    void Unregister(Component& c);
    void TellSystems(Component& c);
    void RunStarts();
    void FlushDestroys();
    void CompactComponents();
    void CompactStarts();
    void CompactIfSparse();
    void RunFramePhase(FramePhase phase);
    void CompactFrameLists();

    // One frame callback's callers in creation order. A removed entry keeps its serial (and a null
    // component) until compaction, so the list stays sorted for lookups during a walk.
    struct FrameEntry {
        std::uint64_t serial;
        Component* component;
    };
    struct FrameList {
        std::vector<FrameEntry> entries;
        std::size_t dead = 0;
        std::uint64_t insertions = 0; // bumped when an entry lands before the end
    };
    std::array<FrameList, 3> frameLists_;
    std::uint64_t nextSerial_ = 1;

    std::string name_;
    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_ = nullptr;
    GameTime time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_; // creation order; null once destroyed
    std::size_t liveComponents_ = 0;
    std::size_t deadSlots_ = 0;
    std::vector<Component*> pendingStart_; // awake, not started yet; null once destroyed
    // False while every waiting start belongs to a component that is not enabled: components that
    // woke disabled wait there for good, and the frame need not look at them.
    bool startsMayRun_ = false;
    std::uint64_t structureVersion_ = 1;
    std::size_t deadStarts_ = 0;
    // What Refresh walks, copied as it stood: its callbacks may change the real lists.
    std::vector<Component*> componentScratch_;
    std::vector<SceneObject*> objectScratch_;
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemIndex_;
    int iterating_ = 0;

    friend class SceneObject;
};

// A deep copy outside every scene (references inside remapped), for loaders building templates.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

// Instantiate through the scene of a live object (the usual way for game code).
SceneObject* Instantiate(const SceneObject& original, Scene& scene, const InstantiateParams& params = {});
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);

} // namespace sb
