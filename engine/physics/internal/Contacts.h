#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/Records.h"

#include <compare>
#include <cstddef>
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

struct Touch {
    PairKey key;
    std::size_t order = 0; // keeps equal keys in the contact cache's order
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    float minDistance = 0;
};

struct TrackedPair {
    PairKey key;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
};

struct ContactEvent {
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    Vec3 relative{0, 0, 0};             // a's velocity minus b's
    std::vector<ContactPoint> contacts; // as a sees them
};

} // namespace sb::physics
