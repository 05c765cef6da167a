#pragma once

#include <cstdint>

namespace sb {

// How a body or a collider names its record in the physics world: a slot and the generation of
// that slot. A slot is reused once its record has gone, with the next generation, so a handle kept
// after its record went away matches nothing: the world checks it on every use.
struct PhysicsHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 names nothing

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const PhysicsHandle&, const PhysicsHandle&) = default;
};

} // namespace sb
