#pragma once

#include "engine/scene/Component.h"
#include "src/toolkit/pooling/PooledObjectListener.h"

namespace sb::Pooling {

// Gives its object back (to its pool, or destroys it) `delay` seconds after each use.
class DelayedDestroy : public Component, public PooledObjectListener {
    SB_OBJECT(DelayedDestroy, Component)
public:
    float delay = 0;
    // Count real time instead of game time (effects that play on through a pause).
    bool unscaledTime = false;

    float RemainingDelay() const { return remainingDelay; }

    void OnRelease() override {}
    void OnReset() override { remainingDelay = delay; }

    void Reflect(Reflector& r) override;

protected:
    void Start() override { remainingDelay = delay; }
    void Update() override;

private:
    float remainingDelay = 0;
};

} // namespace sb::Pooling
