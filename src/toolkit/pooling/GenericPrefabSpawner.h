#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PooledObjectListener.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <type_traits>
#include <vector>

namespace sb::Pooling {

// What every spawner shares, whatever it hands out; lets RecursiveSpawn reach spawners of any kind.
class PrefabSpawnerBase : public Component, public PooledObjectListener {
    SB_OBJECT(PrefabSpawnerBase, Component)
public:
    AssetRef<SceneObject> prefab;

    virtual void Spawn() = 0;
    virtual void Clean() = 0;

    // Spawns here, then on every spawner of the objects below.
    void RecursiveSpawn() {
        Spawn();
        std::vector<Ref<PrefabSpawnerBase>> below;
        for (PrefabSpawnerBase* s : Owner().GetComponentsInChildren<PrefabSpawnerBase>())
            if (&s->Owner() != &Owner())
                below.emplace_back(s);
        // A spawn may release parts of the tree: only spawners still below us are spawned.
        for (const auto& ref : below)
            if (PrefabSpawnerBase* s = ref.Get(); s && s->Owner().IsChildOf(Owner()))
                s->Spawn();
    }

    void OnRelease() override { Clean(); }
    void OnReset() override { Spawn(); }

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("prefab", prefab);
    }

protected:
    void Awake() override { Spawn(); }
};

// Keeps one copy of `prefab` as its child, taken from the pools and given back to them. T is the
// component of the copy that callers want (SceneObject for the copy itself).
template <class T>
class GenericPrefabSpawner : public PrefabSpawnerBase {
    SB_OBJECT(GenericPrefabSpawner, PrefabSpawnerBase)
public:
    T* Instance() const { return instance.Get(); }

    void Spawn() override {
        if (!prefab)
            return;
        Clean();
        T* spawned = PoolsManager::InstantiatePrefab<T>(prefab, &Owner(), Vec3(0), math::Identity(), false);
        instance = Ref<T>(spawned);
        if (!spawned)
            return;
        SceneObject& object = ObjectOf(*spawned);
        object.SetLocalPositionAndRotation(Vec3(0), math::Identity());
        object.SetLocalScale(Vec3(1));
        object.SetActive(true);
        OnSpawned();
    }

    void Clean() override {
        if (T* current = instance.Get(); current && ObjectOf(*current).Parent() == &Owner()) {
            PoolsManager::ReleaseObject(&ObjectOf(*current));
            instance.Reset();
        }
        std::vector<Ref<SceneObject>> children;
        for (const auto& child : Owner().Children())
            children.emplace_back(child.get());
        for (const auto& child : children)
            if (SceneObject* c = child.Get(); c && c->Parent() == &Owner())
                PoolsManager::ReleaseObject(c);
    }

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.State("instance", instance);
    }

protected:
    // Called after each spawn, once the copy is in place and active.
    virtual void OnSpawned() {}

    static SceneObject& ObjectOf(T& spawned) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return spawned;
        else
            return spawned.Owner();
    }

    Ref<T> instance;
};

} // namespace sb::Pooling
