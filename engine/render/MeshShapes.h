#pragma once

#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace sb {

// Shapes made in code for looks the primitives do not cover. Each call builds a fresh mesh; callers
// that draw many copies keep one and share it, so the copies batch.

// A unit cube (-0.5..0.5) with its edges rounded: roundness 0 is the cube's own shape, 1 a sphere.
// Detail as for Mesh::detail.
std::shared_ptr<Mesh> MakeRoundedCube(float roundness, float detail = 1);

// Jagged cracks running out from a point in the unit square (-0.5..0.5) of the XY plane, as thin
// ribbons facing -Z. The same seed gives the same cracks; more branches, more lines.
std::shared_ptr<Mesh> MakeCracks(std::uint32_t seed, int branches, float width = 0.025f);

} // namespace sb
