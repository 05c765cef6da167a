#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UniqueInstance.h"
#include "src/toolkit/pooling/Pool.h"
#include "src/toolkit/pooling/PooledObject.h"

#include <map>
#include <type_traits>
#include <vector>

namespace sb::Pooling {

// Every run-time copy of a template goes through here. Templates carrying a PooledObject are
// copied once and then reused from a per-template pool of inactive copies; any other template is
// simply copied, and destroyed on release.
class PoolsManager : public UniqueInstance<PoolsManager> {
    SB_OBJECT(PoolsManager, UniqueInstance<PoolsManager>)
public:
    // Parent of every free copy; the manager's own object when unset.
    Ref<SceneObject> poolsContainer;
    std::vector<PreloadPrefab> preloadPrefabs;

    // A copy of the template under parent (local position and rotation), in the requested active
    // state, as the component T of the copy (or the copy itself for SceneObject). The scene is the
    // parent's, else the pools manager's.
    template <class T = SceneObject>
    static T* InstantiatePrefab(const SceneObject& prefab, SceneObject* parent,
                                const Vec3& position = Vec3(0), const Quat& rotation = math::Identity(),
                                bool startActive = false) {
        return As<T>(Spawn(prefab, nullptr, nullptr, parent, position, rotation, startActive));
    }
    template <class T = SceneObject>
    static T* InstantiatePrefab(const SceneObject& prefab, Scene& scene, SceneObject* parent = nullptr,
                                const Vec3& position = Vec3(0), const Quat& rotation = math::Identity(),
                                bool startActive = false) {
        return As<T>(Spawn(prefab, nullptr, &scene, parent, position, rotation, startActive));
    }
    // The same from a template reference; logs an error and returns null when it names nothing.
    template <class T = SceneObject>
    static T* InstantiatePrefab(const AssetRef<SceneObject>& prefab, SceneObject* parent,
                                const Vec3& position = Vec3(0), const Quat& rotation = math::Identity(),
                                bool startActive = false) {
        if (!prefab) {
            Log::Error("Cannot instantiate an empty template reference " + prefab.Path());
            return nullptr;
        }
        return As<T>(Spawn(*prefab, &prefab, nullptr, parent, position, rotation, startActive));
    }

    // Gives a pooled copy back to its pool, or destroys an object that belongs to none.
    static void ReleaseObject(SceneObject* obj);
    static void ReleasePooledObject(PooledObject* pooledObject);
    // Every used pooled copy below parent, inactive ones included.
    static void ReleaseAllPooledChildren(SceneObject& parent);
    // Waits `delay` seconds of game time, then releases the object. The caller starts it.
    static Routine DelayReleaseObject(Ref<SceneObject> go, float delay);

    // The release itself.
    void ReleaseObject(PooledObject& pooledObject);

    SceneObject* GetObjectFromPrefab(PooledObject& prefab, SceneObject* parent, const Vec3& position,
                                     const Quat& rotation, bool startActive);
    Pool& GetPoolFromPrefab(PooledObject& prefab);
    static InstanceId GetPrefabPoolId(const PooledObject& prefab);
    Pool* GetPool(InstanceId id);
    PooledObject* InstantiateObjectForPool(Pool& pool, PooledObject& prefab, SceneObject* parent,
                                           bool startActive);
    void GrowPool(Pool& pool, PooledObject& prefab, int num);

    // Destroys every copy of every pool; the pools themselves stay, emptied.
    void Clear();
    // Authoring aid: one preload entry per pool asked for by path, with the copies it made.
    void SaveCurrentToPreloading();

    const std::map<InstanceId, Pool>& Pools() const { return pools; }
    SceneObject& Container() { return poolsContainer ? *poolsContainer : Owner(); }

    void Reflect(Reflector& r) override;

protected:
    void AwakeInstance() override;
    void OnDestroy() override;

private:
    static SceneObject* Spawn(const SceneObject& prefab, const AssetRef<SceneObject>* source, Scene* scene,
                              SceneObject* parent, const Vec3& position, const Quat& rotation,
                              bool startActive);
    template <class T>
    static T* As(SceneObject* copy) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return copy;
        } else {
            if (!copy)
                return nullptr;
            T* found = copy->GetComponent<T>();
            if (!found)
                Log::Error("The copy " + copy->Name() + " has no " + T::StaticType().name, copy);
            return found;
        }
    }

    std::map<InstanceId, Pool> pools;
};

} // namespace sb::Pooling
