#pragma once

#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb {

// Decor made in code. A shape (a palm, a lantern, a tower) is a handful of low-detail primitives,
// each in a part that takes one of the ambiance's special materials ("trunk", "leaf", "rock",
// "glow"). A whole field of one shape merges into one mesh per part, so a field costs one draw call
// a part whatever its count.

// Where one copy of a shape stands: its foot, its turn about Y (degrees), its size, and a number in
// [0, 1) that varies it (a taller trunk, another lean).
struct DecorPlacement {
    Vec3 position{0, 0, 0};
    float yaw = 0;
    float scale = 1;
    float variant = 0;
};

// A band of ground on both sides of the line of fire, described as the view sees it: copies stand
// between nearZ and farZ, at a sideways slope |x| / (z - apexZ) between minSlope and maxSlope from
// the camera's line, so the middle of the view (the targets and their sky) stays clear whatever
// the distance.
struct DecorArea {
    float nearZ = 40;
    float farZ = 100;
    float minSlope = 0.25f;
    float maxSlope = 0.8f;
    float apexZ = -7;
    float y = -10;
    float riseY = 0; // copies float up to this much higher (stars, asteroids)
    float minScale = 1;
    float maxScale = 1;
    float maxYaw = 180; // copies turn within this many degrees either way (0: all face the view)
};

// Copies spread over the area from their own seed (never the game's shared random numbers, so decor
// changes nothing of what a run draws), alternating sides and spaced along the depth.
std::vector<DecorPlacement> ScatterDecor(const DecorArea& area, int count, std::uint32_t seed);

// The names of every shape, and of the parts of one (empty for an unknown shape).
std::vector<std::string> DecorShapeNames();
std::vector<std::string> DecorShapeParts(const std::string& shape);

// One mesh with `part` of `shape` at every placement; none when the shape has no such part.
std::shared_ptr<Mesh> BuildDecorMesh(const std::string& shape, const std::string& part,
                                     const std::vector<DecorPlacement>& placements);

} // namespace sb
