/*
 * Tracks whether a pooled copy is in use and passes each change on to the PooledObjectListener
 * components in its hierarchy. Use and Release set the flag before calling the listeners, so a
 * listener already sees the new state. Destroying a copy that still carries a pool id logs a
 * warning, so an intended destruction has to call RemoveFromPool first.
 */
#include "src/toolkit/pooling/PooledObject.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PooledObjectListener.h"

#include <vector>

namespace sb::Pooling {

template <class F>
void PooledObject::ForEachListener(F fn) {
    SceneObject& root = Owner();
    // Gathered as references before the first call, because a callback may destroy components that
    // come later in the list; those then read as null and are skipped.
    std::vector<Ref<Component>> listeners;
    for (Component* c : root.GetComponentsInChildren<Component>(true))
        if (dynamic_cast<PooledObjectListener*>(c))
            listeners.emplace_back(c);
    for (const Ref<Component>& ref : listeners) {
        Component* c = ref.Get();
        // A listener may move parts of the copy away (a spawner releasing its instance): those are
        // no longer ours to tell.
        if (!c || !c->Owner().IsChildOf(root))
            continue;
        if (auto* listener = dynamic_cast<PooledObjectListener*>(c))
            fn(*listener);
    }
}

void PooledObject::Use() {
    used = true;
    ForEachListener([](PooledObjectListener& l) { l.OnReset(); });
}

void PooledObject::Release() {
    used = false;
    ForEachListener([](PooledObjectListener& l) { l.OnRelease(); });
}

void PooledObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.State("poolId", poolId);
    r.State("used", used);
}

void PooledObject::OnDestroy() {
    if (poolId != NoPool)
        Log::Warning(
            "Pooled object " + Owner().Name() +
                "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager",
            &Owner());
}

} // namespace sb::Pooling
