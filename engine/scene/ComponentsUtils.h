#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace sb {

// Finds required neighbours once: each lookup returns at once when `found` is already set.
struct ComponentsUtils {
    // The T on the parent's own object, or none.
    template <class T>
    static T* GetRequiredComponent(const Component& parent) {
        return parent.Owner().GetComponent<T>();
    }
    template <class T>
    static bool GetRequiredComponent(const Component& parent, Ref<T>& found) {
        return Lookup(found, [&] { return parent.Owner().GetComponent<T>(); });
    }
    // On the object and its descendants.
    template <class T>
    static bool GetRequiredComponentInChildren(const Component& parent, Ref<T>& found) {
        return Lookup(found, [&] { return parent.Owner().GetComponentInChildren<T>(); });
    }
    // On the object and its ancestors.
    template <class T>
    static bool GetRequiredComponentInParent(const Component& parent, Ref<T>& found) {
        return Lookup(found, [&] { return parent.Owner().GetComponentInParent<T>(); });
    }

private:
    template <class T, class F>
    static bool Lookup(Ref<T>& found, F find) {
        if (found)
            return true;
        found = Ref<T>(find());
        return static_cast<bool>(found);
    }
};

} // namespace sb
