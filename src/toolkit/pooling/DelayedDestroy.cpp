/*
 * Counts the delay down on each update and releases the object through the pools once it runs out.
 */
#include "src/toolkit/pooling/DelayedDestroy.h"

#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PoolsManager.h"

namespace sb::Pooling {

void DelayedDestroy::Update() {
    remainingDelay -= unscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime();
    // A delay of 0 releases the object on its first update.
    if (remainingDelay <= 0)
        PoolsManager::ReleaseObject(&Owner());
}

void DelayedDestroy::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("delay", delay);
    r.Field("unscaledTime", unscaledTime);
    r.State("remainingDelay", remainingDelay);
}

} // namespace sb::Pooling
