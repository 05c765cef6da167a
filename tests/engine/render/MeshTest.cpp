/*
 * Checks the shapes Mesh::Build generates, geometry handed in by a caller, and the transforming of
 * bounding boxes. The parameterised tests build each primitive and inspect its size, normals,
 * texture coordinates and winding. Build makes a new mesh on each call, while Primitive hands out
 * one shared mesh per type.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace sb {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    Vec3 size; // of the bounds
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasItsSizeAndUnitNormals) {
    auto mesh = Mesh::Build(GetParam().type);
    ASSERT_GT(mesh->TriangleCount(), 0u);
    const Vec3 size = mesh->LocalBounds().Size();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(size[i], GetParam().size[i], 1e-4f) << "axis " << i;
    for (const Vertex& v : mesh->Vertices()) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
}

// Front faces wind clockwise seen from outside: in a left-handed world the cross product of the
// first two edges then points along the surface normal.
TEST_P(PrimitiveTest, FacesWindTheWayTheirNormalsPoint) {
    auto mesh = Mesh::Build(GetParam().type);
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const Vec3 face = glm::cross(b - a, c - a);
        // The cross product must lie on the same side as the summed vertex normals. The sum is
        // used because on curved shapes the three normals differ from that of the flat face. The
        // strict comparison also rejects triangles without area, whose cross product is zero.
        const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3;
    }
}

// Flat shapes have one zero axis: y for the plane, z for the quad.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest,
                         testing::Values(PrimitiveCase{PrimitiveType::CUBE, {1, 1, 1}},
                                         PrimitiveCase{PrimitiveType::SPHERE, {1, 1, 1}},
                                         PrimitiveCase{PrimitiveType::CYLINDER, {1, 2, 1}},
                                         PrimitiveCase{PrimitiveType::CAPSULE, {1, 2, 1}},
                                         PrimitiveCase{PrimitiveType::CONE, {1, 1, 1}},
                                         PrimitiveCase{PrimitiveType::PLANE, {10, 0, 10}},
                                         PrimitiveCase{PrimitiveType::QUAD, {1, 1, 0}}));

// Closed solids: every vertex normal points away from the centre.
TEST(MeshTest, SolidNormalsPointOutwards) {
    for (PrimitiveType t : {PrimitiveType::CUBE, PrimitiveType::SPHERE, PrimitiveType::CYLINDER,
                            PrimitiveType::CAPSULE, PrimitiveType::CONE}) {
        const auto mesh = Mesh::Build(t);
        for (const Vertex& v : mesh->Vertices()) {
            // A vertex at the centre has no outward direction. The small negative tolerance allows
            // for rounding where normal and position are at right angles.
            if (glm::length(v.position) > 1e-4f) {
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << static_cast<int>(t);
            }
        }
    }
}

TEST(MeshTest, QuadFacesACameraLookingDownZ) {
    const auto mesh = Mesh::Build(PrimitiveType::QUAD);
    for (const Vertex& v : mesh->Vertices())
        EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(MeshTest, PrimitivesAreSharedByType) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::CUBE), Mesh::Primitive(PrimitiveType::CUBE));
    EXPECT_NE(Mesh::Primitive(PrimitiveType::CUBE), Mesh::Primitive(PrimitiveType::SPHERE));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::SPHERE)->Name(), "sphere");
    EXPECT_NE(Mesh::Build(PrimitiveType::CUBE), Mesh::Primitive(PrimitiveType::CUBE));
}

TEST(MeshTest, GeometryDropsTrianglesThatIndexPastTheVertices) {
    Mesh mesh;
    const std::uint64_t before = mesh.Version();
    // With three vertices the valid indices are 0 to 2. The second triangle uses 7 and is dropped
    // whole, leaving one.
    mesh.SetGeometry(
        {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}, {{1, 1, 0}, {0, 0, -1}, {1, 1}}},
        {0, 1, 2, 0, 2, 7});
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    EXPECT_GT(mesh.Version(), before);
    EXPECT_EQ(mesh.LocalBounds().Min(), Vec3(0, 0, 0));
    EXPECT_EQ(mesh.LocalBounds().Max(), Vec3(1, 1, 0));
}

TEST(BoundsTest, TransformedBoxHoldsEveryMovedCorner) {
    const Bounds box{{1, 2, 3}, {0.5f, 1, 2}};
    // Applied from right to left: scale, rotate, then move. Uneven scale plus rotation means the
    // new extents depend on all three axes.
    const Mat4 m = glm::translate(Mat4(1), Vec3(4, -1, 2)) * glm::mat4_cast(math::FromEuler({30, 45, 10})) *
                   glm::scale(Mat4(1), Vec3(2, 1, 3));
    const Bounds moved = box.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose a side on each axis: i = 5 gives +x, -y, +z, the corner
        // (1.5, 1, 5).
        const Vec3 corner = box.center + box.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vec3 p = Vec3(m * Vec4(corner, 1));
        // Corners may lie exactly on the faces of the moved box, so it is widened slightly to
        // absorb rounding.
        EXPECT_TRUE(Bounds({moved.center, moved.extents + Vec3(1e-4f)}).Contains(p)) << i;
    }
}

} // namespace
} // namespace sb
