#pragma once

#include "engine/base/Object.h"
#include "engine/base/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PooledObject.h"

#include <cstdint>
#include <deque>
#include <map>

namespace sb::Pooling {

// The copies of one pooled template: free ones wait inactive in release order, the first released
// is the first reused.
struct Pool {
    InstanceId id = PooledObject::NoPool;
    Ref<PooledObject> prefab;
    // The content path the template came from, when it was asked for by path (for SaveCurrentToPreloading).
    AssetRef<SceneObject> source;
    std::deque<Ref<PooledObject>> freeObjects;
    // Keyed by the copy's instance id, so iteration follows creation order.
    std::map<InstanceId, Ref<PooledObject>> usedObjets;
    std::int32_t totalObjectsCount = 0;
};

// A template to pre-fill when the pools manager is created.
struct PreloadPrefab {
    AssetRef<SceneObject> prefab;
    std::int32_t preloadCount = 0;

    void Reflect(Reflector& r) {
        r.Field("prefab", prefab);
        r.Field("preloadCount", preloadCount);
    }
};

} // namespace sb::Pooling
