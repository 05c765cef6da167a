#pragma once

#include "engine/render/Mesh.h"

#include <cstdint>

namespace sb {

// One piece of a unit cube cut into a grid of cells whose inner corners are moved at random, so the
// pieces are irregular and still fit together exactly. The piece's geometry is centred on the middle
// of its cell (CellCenter), where its object goes; every piece of the same cut shares the corners.
class FragmentMesh : public Mesh {
    SB_OBJECT(FragmentMesh, Mesh)
public:
    Vec3 cells{2, 2, 2}; // cells along x, y and z (whole numbers)
    Vec3 cell{0, 0, 0};  // this piece's cell
    float jitter = 0.3f; // how far an inner corner moves, as a share of a cell
    std::int32_t seed = 0;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // Where the unmoved middle of a cell lies in the cube's space.
    static Vec3 CellCenter(const Vec3& cells, const Vec3& cell);
    // Builds the piece; false with a reason when the cut or the cell is not a valid one.
    bool Build(std::string& error);
};

} // namespace sb
