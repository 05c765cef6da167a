#pragma once

#include "src/toolkit/pooling/GenericPrefabSpawner.h"

namespace sb::Pooling {

// The spawner of plain objects: keeps one copy of its template as its child.
class PrefabSpawner : public GenericPrefabSpawner<SceneObject> {
    SB_OBJECT(PrefabSpawner, GenericPrefabSpawner<SceneObject>)
};

} // namespace sb::Pooling
