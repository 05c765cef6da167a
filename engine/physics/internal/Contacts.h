#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/Records.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

// The pairs of colliders that touch, as the contact tracking sees them.
namespace sb::physics {

// A new pair counts as touching once its colliders are this close; it stays touching for as long as
// the contact cache keeps a point for it, which keeps resting contacts from flickering.
inline constexpr float kEnterDistance = 0.01f;

struct PairKey {
    InstanceId a = 0, b = 0; // a < b
    bool trigger = false;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.a) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(k.b) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h ^ (k.trigger ? 1u : 0u));
    }
};

struct Touch {
    PairKey key;
    std::size_t order = 0; // keeps equal keys in the contact cache's order
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    int place = -1; // the manifold's place in the dispatcher's list, for a single pair
    float minDistance = 0;
};

struct TrackedPair {
    PairKey key;
    std::uint64_t seen =
        0; // the last step that showed a point of it (beside the key: both are read every step)
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    PhysicsHandle recordA, recordB; // of the bodies, none for a static side
};

struct ContactEvent {
    PairKey key;
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    Vec3 relative{0, 0, 0}; // a's velocity minus b's
    // Its points as a sees them: a range of the step's list of enter points (none on exit).
    std::size_t firstPoint = 0, pointCount = 0;
};

// One side of an event, taken before any callback of the step runs: the components to call (a range
// of the dispatch's list) and what they are told of the other side, so that what one callback
// destroys does not keep the other side from hearing of the contact.
struct Delivery {
    bool enter = true;
    bool trigger = false;
    Collider* other = nullptr; // stays readable, destroyed or not, while the dispatch holds the graveyard
    std::size_t from = 0, to = 0;
    Collision collision; // a collision pair's
};

} // namespace sb::physics
