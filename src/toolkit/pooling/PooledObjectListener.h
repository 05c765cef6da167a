#pragma once

namespace sb::Pooling {

// Implemented by components of a pooled copy that must reset themselves when the copy is reused.
// Both calls reach inactive parts too: copies are handed out and given back inactive.
class PooledObjectListener {
public:
    virtual ~PooledObjectListener() = default;
    // The copy went back to its pool.
    virtual void OnRelease() = 0;
    // The copy is handed out again.
    virtual void OnReset() = 0;
};

} // namespace sb::Pooling
