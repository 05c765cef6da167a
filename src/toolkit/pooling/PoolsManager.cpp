/*
 * Hands out copies of templates and takes them back, with one pool per pooled template. Spawn
 * sends a template with a PooledObject to GetObjectFromPrefab, which reuses the copy that has been
 * free longest or makes a new one, then places it, sets its active state and calls Use. The
 * instance overload of ReleaseObject does the reverse, moving the copy from the used map to the
 * free queue and parking it under Container. A copy's pool id leads back to its pool, and its used
 * flag stops a second release.
 */
#include "src/toolkit/pooling/PoolsManager.h"

#include "engine/base/Log.h"

#include <string>

namespace sb::Pooling {

SceneObject* PoolsManager::Spawn(const SceneObject& prefab, const AssetRef<SceneObject>* source, Scene* scene,
                                 SceneObject* parent, const Vec3& position, const Quat& rotation,
                                 bool startActive) {
    PoolsManager* manager = Instance();
    // An explicit scene wins, then the parent's, then the manager's; only when none of these
    // exists does the spawn fail.
    if (!scene)
        scene = parent ? parent->GetScene() : (manager ? manager->GetScene() : nullptr);
    if (!scene) {
        Log::Error("Cannot instantiate " + prefab.Name() + ": no scene to put it in", &prefab);
        return nullptr;
    }
    if (auto* pooled = prefab.GetComponent<PooledObject>()) {
        // Pooled copies are created in the manager's own scene, so a request for another scene
        // cannot be served from the pool. It falls through to a plain copy that is not added to a
        // pool.
        if (manager && manager->GetScene() == scene) {
            Pool& pool = manager->GetPoolFromPrefab(*pooled);
            // The first path seen is kept; without one, SaveCurrentToPreloading leaves the pool
            // out.
            if (source && !pool.source)
                pool.source = *source;
            return manager->GetObjectFromPrefab(*pooled, parent, position, rotation, startActive);
        }
        Log::Warning("Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene",
                     &prefab);
    }
    return scene->Instantiate(
        prefab, {.parent = parent, .position = position, .rotation = rotation, .active = startActive});
}

SceneObject* PoolsManager::GetObjectFromPrefab(PooledObject& prefab, SceneObject* parent,
                                               const Vec3& position, const Quat& rotation, bool startActive) {
    Pool& pool = GetPoolFromPrefab(prefab);
    PooledObject* copy = nullptr;
    // A free copy destroyed behind the pool's back is skipped.
    while (!copy && !pool.freeObjects.empty()) {
        copy = pool.freeObjects.front().Get();
        pool.freeObjects.pop_front();
    }
    if (copy) {
        pool.usedObjets[copy->GetInstanceID()] = Ref<PooledObject>(copy);
        copy->Owner().SetParent(parent, false);
    } else {
        // A new copy enters the used map inside this call, so only the reuse branch above adds its
        // entry by hand.
        copy = InstantiateObjectForPool(pool, prefab, parent, startActive);
        if (!copy)
            return nullptr;
    }
    // Activation and the reset callbacks run component code that may destroy the copy, so it is
    // checked again after each of them.
    Ref<PooledObject> alive(copy);
    SceneObject& object = copy->Owner();
    object.SetLocalPositionAndRotation(position, rotation);
    object.SetActive(startActive);
    if (!alive)
        return nullptr; // its own activation destroyed it
    // Newly made copies get this call too, so OnReset runs on the first use as well as on each
    // reuse.
    copy->Use();
    return alive ? &object : nullptr;
}

// Finds the template's pool or creates it on first request. The reference stays valid while other
// pools are added, because std::map does not move its nodes; callers hold it across instantiation.
Pool& PoolsManager::GetPoolFromPrefab(PooledObject& prefab) {
    const InstanceId id = GetPrefabPoolId(prefab);
    auto it = pools.find(id);
    if (it == pools.end()) {
        it = pools.emplace(id, Pool{}).first;
        it->second.id = id;
        it->second.prefab = Ref<PooledObject>(&prefab);
    }
    return it->second;
}

// Pools are keyed by the id of the template's object, whereas usedObjets is keyed by the id of the
// copy's PooledObject component. The two must not be mixed in lookups.
InstanceId PoolsManager::GetPrefabPoolId(const PooledObject& prefab) {
    return prefab.Owner().GetInstanceID();
}

Pool* PoolsManager::GetPool(InstanceId id) {
    auto it = pools.find(id);
    return it == pools.end() ? nullptr : &it->second;
}

PooledObject* PoolsManager::InstantiateObjectForPool(Pool& pool, PooledObject& prefab, SceneObject* parent,
                                                     bool startActive) {
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    // The copy is born in the requested state; the template itself is left untouched.
    SceneObject* object = scene->Instantiate(prefab.Owner(), {.parent = parent, .active = startActive});
    // A copy born active runs its components during Instantiate and may be gone already, hence the
    // check before it is touched.
    Ref<SceneObject> alive(object);
    PooledObject* copy = alive ? object->GetComponent<PooledObject>() : nullptr;
    if (!copy)
        return nullptr;
    copy->AddToPool(pool.id);
    // The suffix is the count before it is raised, so a template named Coin yields Coin_0, Coin_1
    // and so on.
    object->SetName(prefab.Owner().Name() + "_" + std::to_string(pool.totalObjectsCount));
    pool.usedObjets[copy->GetInstanceID()] = Ref<PooledObject>(copy);
    pool.totalObjectsCount += 1;
    return copy;
}

// Each new copy starts out marked as used and is released at once, so it reaches the free queue by
// the same path as a returned one. Its listeners therefore get OnRelease before any OnReset. A num
// of zero or less adds nothing.
void PoolsManager::GrowPool(Pool& pool, PooledObject& prefab, int num) {
    for (int i = 0; i < num; ++i)
        if (PooledObject* copy = InstantiateObjectForPool(pool, prefab, &Container(), false))
            ReleaseObject(*copy);
}

void PoolsManager::ReleaseObject(PooledObject& pooledObject) {
    SceneObject& object = pooledObject.Owner();
    // Without this check a copy released twice would sit in the free queue twice and could be
    // handed to two callers.
    if (!pooledObject.Used()) {
        Log::Warning("Releasing a non used object", &object);
        return;
    }
    Pool* pool = GetPool(pooledObject.PoolId());
    if (!pool) {
        Log::Warning("Releasing used object but no pool found", &object);
        return;
    }
    pool->usedObjets.erase(pooledObject.GetInstanceID());
    pool->freeObjects.emplace_back(&pooledObject);
    object.SetActive(false);
    object.SetParent(&Container(), false);
    // Comes last, so listeners find the copy inactive, under the container and already listed as
    // free.
    pooledObject.Release();
}

void PoolsManager::ReleaseObject(SceneObject* obj) {
    if (!obj)
        return;
    PooledObject* pooled = obj->GetComponent<PooledObject>();
    PoolsManager* manager = Instance();
    // Without a pool id or a manager there is nowhere to return the object to, and it is destroyed
    // instead.
    if (pooled && pooled->PoolId() != PooledObject::NoPool && manager) {
        manager->ReleaseObject(*pooled);
        return;
    }
    Destroy(obj);
}

void PoolsManager::ReleasePooledObject(PooledObject* pooledObject) {
    if (!pooledObject)
        return;
    PoolsManager* manager = Instance();
    if (pooledObject->PoolId() != PooledObject::NoPool && manager) {
        manager->ReleaseObject(*pooledObject);
        return;
    }
    Destroy(&pooledObject->Owner());
}

// The parent itself is not released, even when it is a pooled copy. The copies are collected first
// because a release moves objects to another parent, which would change the hierarchy during the
// walk.
void PoolsManager::ReleaseAllPooledChildren(SceneObject& parent) {
    std::vector<Ref<PooledObject>> found;
    for (const auto& child : parent.Children())
        for (PooledObject* p : child->GetComponentsInChildren<PooledObject>(true))
            if (p->Used())
                found.emplace_back(p);
    // Releasing an outer copy also releases what it spawned: re-check before each release.
    for (const Ref<PooledObject>& ref : found)
        if (PooledObject* p = ref.Get(); p && p->Used())
            ReleasePooledObject(p);
}

// The reference is held by the routine through the wait; if the object is destroyed before the
// delay ends, nothing happens.
Routine PoolsManager::DelayReleaseObject(Ref<SceneObject> go, float delay) {
    co_await WaitForSeconds{delay};
    if (SceneObject* object = go.Get())
        ReleaseObject(object);
}

// Destroys free and used copies alike. Each pool keeps its id, template and source, so it can be
// filled again, and the numbering of new copies restarts at 0.
void PoolsManager::Clear() {
    for (auto& [id, pool] : pools) {
        auto destroy = [](const Ref<PooledObject>& ref) {
            if (PooledObject* copy = ref.Get()) {
                copy->RemoveFromPool(); // its destruction is expected: no warning
                Destroy(&copy->Owner());
            }
        };
        for (const auto& ref : pool.freeObjects)
            destroy(ref);
        for (const auto& [copyId, ref] : pool.usedObjets)
            destroy(ref);
        pool.totalObjectsCount = 0;
        pool.freeObjects.clear();
        pool.usedObjets.clear();
    }
}

void PoolsManager::SaveCurrentToPreloading() {
    std::vector<PreloadPrefab> saved;
    for (const auto& [id, pool] : pools) {
        if (!pool.source) {
            Log::Warning("Cannot save the pool of " +
                             (pool.prefab ? pool.prefab->Owner().Name() : std::string("?")) +
                             " for preloading: its template was not given by path",
                         this);
            continue;
        }
        // Saves the number of copies made since the last Clear, not the number now free: a pool
        // that made 5 and has 2 in use is saved with 5.
        saved.push_back({pool.source, pool.totalObjectsCount});
    }
    preloadPrefabs = std::move(saved);
}

void PoolsManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("poolsContainer", poolsContainer);
    r.Field("preloadPrefabs", preloadPrefabs);
}

void PoolsManager::AwakeInstance() {
    pools.clear();
    for (const PreloadPrefab& entry : preloadPrefabs) {
        if (!entry.prefab)
            continue;
        auto* pooled = entry.prefab->GetComponent<PooledObject>();
        if (!pooled) {
            Log::Warning("Cannot preload " + entry.prefab->Name() + ": it has no PooledObject", this);
            continue;
        }
        // Entries that name the same template share a pool and their counts add up: 3 and 2 make
        // five free copies.
        Pool& pool = GetPoolFromPrefab(*pooled);
        if (!pool.source)
            pool.source = entry.prefab;
        GrowPool(pool, *pooled, entry.preloadCount);
    }
}

void PoolsManager::OnDestroy() {
    // Copies still in use elsewhere in the scene are destroyed along with the manager.
    Clear();
}

} // namespace sb::Pooling
