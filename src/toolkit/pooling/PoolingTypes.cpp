/*
 * Enters the concrete pooling components in the engine's type registry; content that names one of
 * them depends on this having run first.
 */
#include "src/toolkit/pooling/PoolingTypes.h"

#include "engine/base/Types.h"
#include "src/toolkit/pooling/DelayedDestroy.h"
#include "src/toolkit/pooling/PooledObject.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/pooling/PrefabSpawner.h"

namespace sb {

void RegisterPoolingTypes() {
    Types::Register<Pooling::PoolsManager>();
    Types::Register<Pooling::PooledObject>();
    Types::Register<Pooling::PrefabSpawner>();
    Types::Register<Pooling::DelayedDestroy>();
}

} // namespace sb
