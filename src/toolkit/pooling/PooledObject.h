#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace sb::Pooling {

// Marks a template as pooled, and each of its copies with the pool it belongs to.
class PooledObject : public Component {
    SB_OBJECT(PooledObject, Component)
public:
    static constexpr InstanceId NoPool = -1;

    InstanceId PoolId() const { return poolId; }
    bool Used() const { return used; }

    // Handed out: tells every listener of the copy to reset.
    void Use();
    // Given back: tells every listener of the copy.
    void Release();
    void AddToPool(InstanceId id) { poolId = id; }
    void RemoveFromPool() { poolId = NoPool; }

    void Reflect(Reflector& r) override;

protected:
    void OnDestroy() override;

private:
    template <class F>
    void ForEachListener(F fn);

    InstanceId poolId = NoPool;
    bool used = true;
};

} // namespace sb::Pooling
