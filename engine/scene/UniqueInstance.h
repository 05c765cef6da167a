#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Component.h"

namespace sb {

// Base of the single-instance scene components (T is the derived type): one static slot per T.
// The first live instance takes the slot; a second one is warned about and left as it is. Derived
// classes do their creation work in AwakeInstance().
template <class T>
class UniqueInstance : public Component {
    SB_OBJECT(UniqueInstance, Component)
public:
    // The registered component, or none once it has been destroyed.
    static T* Instance() { return slot_.Get(); }

protected:
    void Awake() final {
        if (slot_.Get())
            Log::Warning("There is more than one instance of type " + T::StaticType().name);
        else
            slot_ = Ref<T>(static_cast<T*>(this));
        AwakeInstance();
    }
    virtual void AwakeInstance() {}

private:
    static inline Ref<T> slot_;
};

} // namespace sb
