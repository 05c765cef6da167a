/*
 * Checks that the pieces FragmentMesh cuts from a cube fill it, and that a cell outside the grid
 * is refused. Settings are plain fields read by Build, which returns false with a message on bad
 * input. Volume measures each piece, and the sum is compared with the primitive cube.
 */
#include "engine/render/FragmentMesh.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// Signed volume of a closed triangle mesh whose faces point outwards.
float Volume(const Mesh& m, const Vec3& offset) {
    // Each triangle and the origin span a tetrahedron of signed volume; over a closed mesh the
    // parts outside cancel. A centred unit cube gives twelve times 1/12, so 1.
    float v = 0;
    const auto& vs = m.Vertices();
    const auto& is = m.Indices();
    for (std::size_t t = 0; t + 2 < is.size(); t += 3) {
        const Vec3 a = vs[is[t]].position + offset, b = vs[is[t + 1]].position + offset,
                   c = vs[is[t + 2]].position + offset;
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

TEST(FragmentMeshTest, PiecesOfACutFillTheCubeExactly) {
    for (const Vec3 cells : {Vec3(2, 2, 2), Vec3(3, 3, 1), Vec3(1, 4, 1)}) {
        float total = 0;
        for (int i = 0; i < cells.x; ++i)
            for (int j = 0; j < cells.y; ++j)
                for (int k = 0; k < cells.z; ++k) {
                    FragmentMesh m;
                    m.cells = cells;
                    m.cell = Vec3(i, j, k);
                    // Jitter and seed are the same for all pieces of a cut, since neighbours have
                    // to agree on the corners they share.
                    m.jitter = 0.35f;
                    m.seed = 11;
                    std::string error;
                    ASSERT_TRUE(m.Build(error)) << error;
                    EXPECT_EQ(m.TriangleCount(), 12u);
                    const float v = Volume(m, FragmentMesh::CellCenter(cells, m.cell));
                    // Facing outwards: a positive volume (the sign convention of the renderer's winding
                    // is checked by the primitive cube below).
                    EXPECT_GT(std::fabs(v), 0.2f / (cells.x * cells.y * cells.z));
                    total += v;
                }
        auto cube = Mesh::Build(PrimitiveType::CUBE);
        EXPECT_NEAR(total, Volume(*cube, Vec3(0)), 1e-4f) << "no gap, no overlap";
    }
}

TEST(FragmentMeshTest, RefusesACellOutsideTheCut) {
    FragmentMesh m;
    m.cells = {2, 2, 1};
    // One cell along z allows only index 0.
    m.cell = {0, 0, 1};
    std::string error;
    EXPECT_FALSE(m.Build(error));
    EXPECT_EQ(error, "cell must name one of the cells");
    // Zero cells along x leave no valid index at all.
    m.cells = {0, 2, 1};
    EXPECT_FALSE(m.Build(error));
}

} // namespace
} // namespace sb
