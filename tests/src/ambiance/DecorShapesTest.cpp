/*
 * Checks scattered decor placements, the meshes merged from them, and the scene component that
 * hands such a mesh to a renderer. ScatterDecor turns an area, a count and a seed into placements;
 * BuildDecorMesh copies one part of a shape to those placements and returns a single mesh. The
 * plain tests call these functions directly, while the fixture tests drive the same path through
 * AmbianceDecorField and read the result from the MeshRenderer on the same object.
 */
#include "src/ambiance/DecorShapes.h"
#include "engine/base/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "src/ambiance/AmbianceDecorField.h"
#include "tests/support/SceneFixture.h"

#include <cmath>
#include <set>
#include <string>

namespace sb::testing {
namespace {

// A wedge seen from apexZ: slope is sideways distance over depth from the apex. At z 50 the depth
// is 57, so x lies between 11.4 and 22.8 on either side; at z 100 the depth is 107 and the range
// widens to 21.4 to 42.8.
DecorArea Band() {
    DecorArea a;
    a.nearZ = 50;
    a.farZ = 100;
    a.minSlope = 0.2f;
    a.maxSlope = 0.4f;
    a.apexZ = -7;
    a.y = -10;
    a.riseY = 3;
    a.minScale = 2;
    a.maxScale = 3;
    a.maxYaw = 15;
    return a;
}

TEST(DecorShapes, ScatterKeepsTheMiddleOfTheViewClearAndStaysInItsBand) {
    const DecorArea a = Band();
    const auto places = ScatterDecor(a, 40, 7);
    ASSERT_EQ(places.size(), 40u);
    int left = 0, right = 0;
    for (const DecorPlacement& p : places) {
        // Undoes the wedge: dividing by the depth from apexZ, not by z itself, gives a value
        // comparable with minSlope and maxSlope. The division rounds, hence the small tolerance
        // below.
        const float slope = std::abs(p.position.x) / (p.position.z - a.apexZ);
        EXPECT_GE(slope, a.minSlope - 1e-4f);
        EXPECT_LE(slope, a.maxSlope + 1e-4f);
        EXPECT_GE(p.position.z, a.nearZ);
        EXPECT_LE(p.position.z, a.farZ);
        EXPECT_GE(p.position.y, a.y);
        EXPECT_LE(p.position.y, a.y + a.riseY);
        EXPECT_GE(p.scale, a.minScale);
        EXPECT_LE(p.scale, a.maxScale);
        EXPECT_LE(std::abs(p.yaw), a.maxYaw);
        (p.position.x < 0 ? left : right) += 1;
    }
    // The sides are balanced exactly, not just on average: 40 places give 20 and 20.
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 20);
    // Spread along the depth: both halves of the band are used.
    int nearHalf = 0;
    // 75 is the middle of the band from 50 to 100. An even spread would put about 20 of the 40
    // places in front of it, and the limits leave ten either way.
    for (const DecorPlacement& p : places)
        nearHalf += p.position.z < 75 ? 1 : 0;
    EXPECT_GT(nearHalf, 10);
    EXPECT_LT(nearHalf, 30);
    EXPECT_TRUE(ScatterDecor(a, 0, 7).empty());
}

TEST(DecorShapes, ScatterIsItsOwnAndLeavesTheSharedRandomNumbersAlone) {
    const auto a = ScatterDecor(Band(), 12, 3);
    const auto b = ScatterDecor(Band(), 12, 3);
    const auto c = ScatterDecor(Band(), 12, 4);
    ASSERT_EQ(a.size(), b.size());
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].yaw, b[i].yaw);
        differs = differs || a[i].position != c[i].position;
    }
    EXPECT_TRUE(differs) << "another seed, other places";

    // Notes which number follows seed 99, seeds again, and runs the decor code before drawing. If
    // scattering or building took even one number from the shared generator, the second draw would
    // come from further along the sequence and differ.
    Random::Seed(99);
    const int first = Random::Range(0, 1 << 30);
    Random::Seed(99);
    ScatterDecor(Band(), 30, 5);
    BuildDecorMesh("palm", "leaf", ScatterDecor(Band(), 30, 5));
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

TEST(DecorShapes, EveryPartOfEveryShapeMergesIntoOneMeshAtItsPlaces) {
    const auto names = DecorShapeNames();
    ASSERT_GE(names.size(), 20u);
    std::vector<DecorPlacement> one(1);
    std::vector<DecorPlacement> three(3);
    // The first placement keeps its defaults, and the other two stand 40 to either side, so the
    // merged bounds show whether the copies were really moved.
    three[1].position = {40, 0, 80};
    three[2].position = {-40, 0, 80};
    for (const std::string& shape : names) {
        const auto parts = DecorShapeParts(shape);
        ASSERT_FALSE(parts.empty()) << shape;
        for (const std::string& part : parts) {
            SCOPED_TRACE(shape + " " + part);
            const auto single = BuildDecorMesh(shape, part, one);
            const auto merged = BuildDecorMesh(shape, part, three);
            ASSERT_TRUE(single && merged);
            // Without this check an empty part would pass the next one, since three times zero is
            // zero.
            EXPECT_GT(single->TriangleCount(), 0u);
            // The same variant at every place: three copies, three times the triangles.
            EXPECT_EQ(merged->TriangleCount(), 3 * single->TriangleCount());
            // The copy stands at x 40, but a part need not reach its shape's centre line. The
            // limit of 35 lets it stop up to 5 units short.
            EXPECT_GE(merged->LocalBounds().Max().x, 35.0f);
            EXPECT_LE(merged->LocalBounds().Min().x, -35.0f);
            for (const Vertex& v : merged->Vertices())
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        }
    }
    // An unknown part and an unknown shape both give a null mesh, so callers must test the result
    // before using it.
    EXPECT_EQ(BuildDecorMesh("palm", "glow", one), nullptr);
    EXPECT_EQ(BuildDecorMesh("no_such_shape", "leaf", one), nullptr);
    EXPECT_TRUE(DecorShapeParts("no_such_shape").empty());
}

TEST(DecorShapes, ACopyIsPlacedTurnedAndSized) {
    DecorPlacement p;
    p.position = {10, -5, 60};
    p.scale = 2;
    const auto base = BuildDecorMesh("tower", "rock", {DecorPlacement{}});
    const auto moved = BuildDecorMesh("tower", "rock", {p});
    ASSERT_TRUE(base && moved);
    const Bounds b = base->LocalBounds(), m = moved->LocalBounds();
    // A vertex ends up at position plus scale times its local place. With scale 2 and y -5, a base
    // foot at 0 lands at -5, and the height doubles whatever the position is.
    EXPECT_NEAR(m.Min().y, -5 + 2 * b.Min().y, 1e-3f);
    EXPECT_NEAR(m.Size().y, 2 * b.Size().y, 1e-3f);
    EXPECT_NEAR(m.center.x, 10 + 2 * b.center.x, 1e-3f);
    // Stands on its foot: nothing of a tower sinks below the ground it is placed on.
    EXPECT_GE(b.Min().y, -1e-3f);
}

class DecorFieldTest : public SceneFixture {};

TEST_F(DecorFieldTest, HandsItsMergedMeshToItsRendererOrSaysWhatIsWrong) {
    SceneObject* o = scene->CreateObject("Trees");
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* field = o->AddComponent<AmbianceDecorField>();
    field->shape = "pine";
    field->part = "leaf";
    field->seed = 2;
    field->count = 6;
    field->area = Band();
    ASSERT_TRUE(field->Build());
    ASSERT_TRUE(renderer->mesh);
    // One default placement gives the triangle count of a single copy, the unit for the counts of
    // six and of one.
    const auto single = BuildDecorMesh("pine", "leaf", std::vector<DecorPlacement>(1));
    EXPECT_EQ(renderer->mesh->TriangleCount(), 6 * single->TriangleCount());

    field->count = 0; // one copy at the object's own place
    ASSERT_TRUE(field->Build());
    EXPECT_EQ(renderer->mesh->TriangleCount(), single->TriangleCount());

    // Keeps the address, not the contents: a failed build must leave the very same mesh on the
    // renderer.
    const Mesh* before = renderer->mesh.Get();
    field->part = "glow";
    EXPECT_FALSE(field->Build());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Decor shape pine has no part glow"));
    EXPECT_EQ(renderer->mesh.Get(), before) << "a wrong part leaves the last mesh";

    // This object gets no MeshRenderer, so Build has nowhere to put a mesh. It returns false, and
    // the logged error names the object.
    SceneObject* bare = scene->CreateObject("Bare");
    auto* lonely = bare->AddComponent<AmbianceDecorField>();
    lonely->shape = "pine";
    lonely->part = "leaf";
    EXPECT_FALSE(lonely->Build());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "AmbianceDecorField Bare has no mesh renderer"));
}

} // namespace
} // namespace sb::testing
