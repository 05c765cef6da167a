#pragma once

#include "engine/scene/SceneObject.h"

namespace sb {

// The first component of type T (or derived) on an object, found through the engine's own type
// records: the interface asks this for hundreds of objects every frame, where dynamic_cast costs
// string compares. T must derive from Component along single inheritance.
template <class T>
T* FindUiComponent(const SceneObject& object) {
    const TypeInfo& wanted = T::StaticType();
    for (const auto& c : object.Components())
        if (c->GetType().IsA(wanted))
            return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace sb
