/*
 * Checks the geometry of generated meshes: rounded cubes over a range of roundness, and flat crack
 * patterns grown from a seed. Each mesh is built afresh and inspected through its vertices,
 * indices and bounds, without drawing. Both kinds go through one winding check, because a triangle
 * wound against its normals would be culled or lit from the wrong side.
 */
#include "engine/render/MeshShapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sb {
namespace {

// The cross product of two edges gives the side a triangle is wound to, and the sum of its corner
// normals the side it should face; their dot product must be positive, which also rules out
// triangles without area. The index count has to be a multiple of three. A failed ASSERT leaves
// this helper but not the test that called it.
void ExpectWoundAlongNormals(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
    }
}

class RoundedCubeTest : public testing::TestWithParam<float> {};

// Whatever the roundness it fills the unit cube's box, so it can stand in for a cube's look.
TEST_P(RoundedCubeTest, FillsTheUnitBoxWithOutwardNormalsAndPrimitiveWinding) {
    const auto mesh = MakeRoundedCube(GetParam());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(mesh->LocalBounds().Size()[i], 1.0f, 1e-3f) << "axis " << i;
    for (const Vertex& v : mesh->Vertices()) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // The shape is centred on the origin, so a normal points outward when it lies on the same
        // side as the position.
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
    }
    ExpectWoundAlongNormals(*mesh);
}

// The two ends of the range and one value between, where flat faces and rounded edges meet.
INSTANTIATE_TEST_SUITE_P(Roundness, RoundedCubeTest, testing::Values(0.0f, 0.4f, 1.0f));

TEST(RoundedCubeShapeTest, RoundnessGoesFromBoxCornersToASphere) {
    // A full roundness is a sphere of diameter 1; none reaches far into the cube's corners.
    const auto ball = MakeRoundedCube(1.0f), box = MakeRoundedCube(0.0f);
    for (const Vertex& v : ball->Vertices())
        EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-3f);
    float farthest = 0;
    for (const Vertex& v : box->Vertices())
        farthest = std::max(farthest, glm::length(v.position));
    EXPECT_GT(farthest, 0.8f); // a sphere's 0.5 against the corner's 0.866
}

TEST(CracksTest, StayOnTheUnitSquareFacingMinusZ) {
    for (std::uint32_t seed : {0u, 1u, 77u}) {
        const auto mesh = MakeCracks(seed, 4);
        ASSERT_GT(mesh->TriangleCount(), 4u) << seed;
        for (const Vertex& v : mesh->Vertices()) {
            EXPECT_LE(std::abs(v.position.x), 0.5f);
            EXPECT_LE(std::abs(v.position.y), 0.5f);
            // Compared exactly, without a tolerance: the cracks have to be flat, not nearly so.
            EXPECT_EQ(v.position.z, 0.0f);
            EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
        }
        ExpectWoundAlongNormals(*mesh);
    }
}

TEST(CracksTest, SameSeedSameCracksAndMoreBranchesMoreLines) {
    const auto a = MakeCracks(5, 3), b = MakeCracks(5, 3), other = MakeCracks(6, 3);
    ASSERT_EQ(a->Vertices().size(), b->Vertices().size());
    for (std::size_t i = 0; i < a->Vertices().size(); ++i)
        EXPECT_EQ(a->Vertices()[i].position, b->Vertices()[i].position);
    // Differing vertex counts already settle it; the loop runs just for equal counts, so its index
    // stays valid in both meshes.
    bool differs = a->Vertices().size() != other->Vertices().size();
    for (std::size_t i = 0; !differs && i < a->Vertices().size(); ++i)
        differs = a->Vertices()[i].position != other->Vertices()[i].position;
    EXPECT_TRUE(differs);
    EXPECT_GT(MakeCracks(5, 6)->TriangleCount(), MakeCracks(5, 2)->TriangleCount());
}

} // namespace
} // namespace sb
