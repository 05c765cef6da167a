/*
 * Checks how colliders turn into physics shapes: which body a collider belongs to, how scale, size
 * and axis shape it, and how convex hulls are built, shared and resized. Most tests drop objects
 * on the ground, let them settle and compare the resting height with half the expected size, or
 * cast a ray down to find the top of a shape. The hull test skips the scene and calls the internal
 * geometry functions directly, comparing them with a brute-force pass over the points. Where a
 * collider is changed in mid-test, the body is often asleep first, so the change itself has to
 * have the effect.
 */
#include "PhysicsFixture.h"
#include "engine/physics/internal/Shapes.h"

#include <gmock/gmock.h>

#include <random>

namespace sb::testing {
namespace {

using Shapes = PhysicsFixture;

TEST_F(Shapes, ChildCollidersOfABodyMakeOneCompoundBody) {
    Ground();
    // A 2-unit cube and a 1-unit cube side by side: the centre of mass sits by volume, over the big one.
    SceneObject* crate = Object("Crate", {0, 3, 0});
    crate->AddComponent<RigidBody>();
    Object("Big", {1, 0, 0}, crate)->AddComponent<BoxCollider>()->SetSize(Vec3(2));
    SceneObject* small = Object("Small", {-1.5f, 0, 0}, crate);
    small->AddComponent<BoxCollider>();
    auto* smallProbe = small->AddComponent<ContactProbe>();

    // The volumes are 8 and 1, which gives 6.5 / 9, about 0.72. That lies over the big cube's
    // footprint of x = 0 to 2, so the crate can rest level without tipping towards the small side.
    EXPECT_NEAR(Body(crate).WorldCenterOfMass().x, (8 * 1.0f + 1 * -1.5f) / 9, 1e-4f);
    StepSeconds(3);
    // It rests on the big cube, the small one hanging in the air beside it, all moving as one.
    EXPECT_NEAR(crate->Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(small->Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(small->Position().x - crate->Position().x, -1.5f, 1e-3f);
    EXPECT_NEAR(crate->EulerAngles().z, 0.0f, 0.5f);
    // The big cube's contact with the ground must not be reported to its sibling, which touches
    // nothing.
    EXPECT_TRUE(smallProbe->entries.empty());
}

TEST_F(Shapes, AColliderWithNoBodyAboveItIsStatic) {
    SceneObject* rock = Object("Rock", {0, 5, 0});
    rock->AddComponent<SphereCollider>();
    StepSeconds(1);
    EXPECT_EQ(rock->Position(), Vec3(0, 5, 0));
    EXPECT_EQ(rock->GetComponent<Collider>()->AttachedBody(), nullptr);
}

TEST_F(Shapes, ABodyAddedLaterTakesTheCollidersBelowIt) {
    Ground();
    SceneObject* crate = Object("Crate", {0, 3, 0});
    Object("Part", {0, 0, 0}, crate)->AddComponent<BoxCollider>();
    StepSeconds(0.5);
    // Without a body above it the part is static, so the crate has not moved at all; the exact
    // comparison is meant.
    EXPECT_EQ(crate->Position().y, 3.0f);
    crate->AddComponent<RigidBody>();
    StepSeconds(2);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f);
    // The part existed before the body, so adding the body has to claim colliders already in the
    // world.
    EXPECT_EQ(scene->Find("Crate/Part")->GetComponent<Collider>()->AttachedBody(), &Body(crate));
}

TEST_F(Shapes, AColliderMovedUnderABodyJoinsIt) {
    Ground();
    SceneObject* crate = Box("Crate", {0, 3, 0});
    // Holds the crate at y = 3 while the handle is still separate; gravity returns once the two
    // are joined.
    Body(crate).SetUseGravity(false);
    SceneObject* handle = Object("Handle", {0, 6, 0});
    handle->AddComponent<BoxCollider>()->SetSize({3, 0.2f, 0.2f});
    PhysicsStep();
    EXPECT_EQ(handle->GetComponent<Collider>()->AttachedBody(), nullptr);
    handle->SetParent(crate);
    // Set after the parenting, so it is relative to the crate: the bar spans 0.5 to 0.7 above its
    // centre, resting on its top face.
    handle->SetLocalPosition({0, 0.6f, 0});
    Body(crate).SetUseGravity(true);
    StepSeconds(3);
    EXPECT_EQ(handle->GetComponent<Collider>()->AttachedBody(), &Body(crate));
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(handle->Position().y, 1.1f, 0.02f);
    RaycastHit hit;
    // The bar reaches x = 1.5 and the crate only 0.5, so at 1.3 the ray can meet the handle but
    // not the crate's own box.
    ASSERT_TRUE(Physics::Raycast(*scene, {1.3f, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Handle");
    EXPECT_EQ(hit.object.Get(), crate);
}

TEST_F(Shapes, AKinematicPartFollowsTheBodyAboveItAndLetsItSleep) {
    // A target with a piece of its own, kinematic until released.
    Ground();
    SceneObject* target = Box("Target", {0, 2, 0});
    SceneObject* piece = Box("Piece", {0, 0.75f, 0}, Vec3(0.5f), 1, target); // sitting on it
    // The piece keeps a body of its own, so unlike a plain child collider it is not merged into
    // the target's shape.
    Body(piece).SetKinematic(true);
    StepSeconds(4);
    EXPECT_NEAR(target->Position().y, 0.5f, 0.02f);
    // The piece is moved along by its parent; that following must not keep waking the target it
    // sits on.
    EXPECT_TRUE(Body(target).IsSleeping());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Piece");
    // The target's centre at 0.5, plus the offset of 0.75, plus half the piece's height of 0.25.
    EXPECT_NEAR(hit.point.y, 1.5f, 0.03f);
}

TEST_F(Shapes, TheWorldScaleOfTheirObjectsApplies) {
    Ground();
    SceneObject* holder = Object("Holder", {0, 4, 0});
    holder->SetLocalScale({1, 2, 1});
    SceneObject* box = Box("Box", {0, 0, 0}, Vec3(1), 1, holder); // 1 x 2 x 1 in the world
    StepSeconds(3);
    // The box's own scale is 1, so a resting height of 1 rather than 0.5 shows that the parent's
    // scale counts.
    EXPECT_NEAR(box->Position().y, 1.0f, 0.02f);

    SceneObject* ball = Ball("Ball", {5, 4, 0});
    // Scaled after creation: the radius of 0.5 becomes 1.5, which is then the resting height.
    ball->SetLocalScale(Vec3(3));
    StepSeconds(3);
    EXPECT_NEAR(ball->Position().y, 1.5f, 0.02f);
}

TEST_F(Shapes, ResizingAColliderReshapesItsBody) {
    Ground();
    SceneObject* box = Box("Box", {0, 0.5f, 0});
    StepSeconds(3);
    ASSERT_TRUE(Body(box).IsSleeping());
    // The taller box reaches from -1 to 2, a unit into the ground. It was asleep, so the resize
    // has to wake it for the contact to push it up to 1.5.
    box->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    StepSeconds(2);
    EXPECT_NEAR(box->Position().y, 1.5f, 0.03f);
}

// A shrinking piece is resized every step: its hull takes the new size in place, from the next step,
// keeping its velocity and its place in the world, so a sleeping neighbour that it does not touch
// stays asleep.
struct ShrinkingHulls : PhysicsFixture {
    // Builds a unit cube out of eight points. With a body it floats, as gravity is off; without
    // one it is a static collider.
    SceneObject* Hull(const std::string& name, const Vec3& position, bool body) {
        SceneObject* o = Object(name, position);
        o->AddComponent<MeshCollider>()->SetPoints({{-0.5f, -0.5f, -0.5f},
                                                    {0.5f, -0.5f, -0.5f},
                                                    {0.5f, 0.5f, -0.5f},
                                                    {-0.5f, 0.5f, -0.5f},
                                                    {-0.5f, -0.5f, 0.5f},
                                                    {0.5f, -0.5f, 0.5f},
                                                    {0.5f, 0.5f, 0.5f},
                                                    {-0.5f, 0.5f, 0.5f}});
        if (body)
            o->AddComponent<RigidBody>()->SetUseGravity(false);
        return o;
    }

    // Height of the first surface below y = 10 at this x, with z fixed at 0; -1 if the ray meets
    // nothing.
    float TopAt(float x) {
        RaycastHit hit;
        return Physics::Raycast(*scene, {x, 10, 0}, {0, -1, 0}, hit) ? 10 - hit.distance : -1;
    }
};

TEST_F(ShrinkingHulls, TakeTheirNewSizeAndLeaveUntouchedSleepersAsleep) {
    Ground();
    SceneObject* piece = Hull("Piece", {0, 0.6f, 0}, true); // floating just above the ground
    // Asleep beside it, its box in the broadphase (margins included) about 0.01 from the piece's:
    // too far for the two to be a pair, inside the 0.02 around a body taken out of the world that
    // is woken (it was, when every resize took the body out and put it back).
    SceneObject* neighbour = Box("Neighbour", {1.095f, 0.5f, 0});
    SceneObject* drifter = Hull("Drifter", {-10, 3, 0}, true);
    StepSeconds(3);
    ASSERT_TRUE(Body(neighbour).IsSleeping());
    ASSERT_TRUE(Body(piece).IsSleeping());
    // Given only now, after the long settling, so that the distance drifted depends on the counted
    // steps below.
    Body(drifter).SetVelocity({0, 0, 1});
    PhysicsStep();

    for (int i = 1; i <= 5; ++i) {
        // Scales of 0.9 down to 0.5, one per step, so that every step has a resize to take in.
        piece->SetLocalScale(Vec3(1 - 0.1f * static_cast<float>(i)));
        drifter->SetLocalScale(Vec3(1 - 0.1f * static_cast<float>(i)));
        PhysicsStep();
        EXPECT_TRUE(Body(neighbour).IsSleeping()) << "step " << i;
        // A resize that rebuilt the body without carrying its motion over would show here at once.
        EXPECT_NEAR(Body(drifter).Velocity().z, 1.0f, 1e-5f) << "step " << i;
    }
    // At scale 0.5 the half height is 0.25 around an unchanged centre. The drifter has moved only
    // 0.12 along z, so the ray at z = 0 still meets it.
    EXPECT_NEAR(TopAt(0), 0.6f + 0.25f, 0.02f);
    EXPECT_NEAR(TopAt(-10), 3 + 0.25f, 0.02f);
    // One step before the loop and five in it, each of 0.02 seconds at speed 1.
    EXPECT_NEAR(drifter->Position().z, 0.12f, 1e-3f);
}

TEST_F(ShrinkingHulls, AStaticOneLetsWhatRestsOnItDown) {
    Ground();
    Hull("Ledge", {0, 2, 0}, false);
    SceneObject* box = Box("Box", {0, 3.2f, 0}, Vec3(0.4f));
    StepSeconds(3);
    // The ledge's top at 2.5 plus the box's half height of 0.2.
    ASSERT_NEAR(box->Position().y, 2.7f, 0.02f);
    ASSERT_TRUE(Body(box).IsSleeping());
    // The ledge's top sinks to 2.25 under a sleeping box. Unless the change wakes it, the box
    // would hang at 2.7 instead of coming down to 2.45.
    scene->Find("Ledge")->SetLocalScale(Vec3(0.5f));
    StepSeconds(2);
    EXPECT_NEAR(box->Position().y, 2.45f, 0.02f);
}

struct CapsuleCase {
    const char* name;
    CapsuleAxis axis;
    float restHeight; // of the centre on the ground, lying or standing
};

class Capsules : public PhysicsFixture, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(Capsules, LieAlongTheirAxis) {
    Ground();
    SceneObject* pill = Object("Pill", {0, 3, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2);
    capsule->SetAxis(GetParam().axis);
    // Keeps the pill at y = 3; no step is taken, so only the shape decides where the ray lands.
    pill->AddComponent<RigidBody>()->SetKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
    // The top is as far above the centre as the centre would rest above the ground: the radius
    // when lying, half the full height, caps included, when standing.
    EXPECT_NEAR(hit.point.y, 3 + GetParam().restHeight, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(All, Capsules,
                         ::testing::Values(CapsuleCase{"X", CapsuleAxis::X, 0.25f},
                                           CapsuleCase{"Y", CapsuleAxis::Y, 1.0f},
                                           CapsuleCase{"Z", CapsuleAxis::Z, 0.25f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Shapes, AMeshColliderIsTheHullOfItsPoints) {
    Ground();
    SceneObject* wedge = Object("Wedge", {0, 3, 0});
    // A square pyramid: base 2 x 2 at y = 0, apex 1.5 above.
    wedge->AddComponent<MeshCollider>()->SetPoints(
        {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.5f, 0}});
    wedge->AddComponent<RigidBody>();
    StepSeconds(3);
    // The position is that of the object's origin, which lies in the base, and not of the centre
    // of mass, so a pyramid resting on its base reads 0.
    EXPECT_NEAR(wedge->Position().y, 0.0f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), wedge->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, wedge->Position().y + 1.5f, 0.03f);
}

TEST(HullShapes, OneHullPerPointSetServesEveryScaleAndMirror) {
    // A cloud whose inside points the hull drops, as a fragment mesh's vertices would be.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(-1, 1);
    std::vector<Vec3> cloud(300);
    // The y values run from -0.2 to 0.8, off centre, so mirroring y moves the box to -0.8 to 0.2
    // and a lost sign would be noticed.
    for (Vec3& p : cloud)
        p = {along(random), along(random) * 0.5f + 0.3f, along(random) * 2};
    ColliderShape desc;
    desc.kind = ShapeKind::CONVEX;
    // The description holds a pointer to the points, so the cloud has to stay alive and in place
    // while it is used.
    desc.points = &cloud;
    const physics::Geometry unit = physics::MakeGeometry(desc, Vec3(1));
    ASSERT_TRUE(unit.hull);
    EXPECT_LT(unit.hull->size(), cloud.size());
    // Compares the hull pointers: the earlier geometry, passed as the third argument, must share
    // its hull, and an equal copy would not do.
    EXPECT_EQ(physics::MakeGeometry(desc, Vec3(0.5f), &unit).hull, unit.hull);
    EXPECT_NE(physics::MakeGeometry(desc, Vec3(-0.5f, 1, 1), &unit).hull, unit.hull)
        << "a mirror is another hull";
    for (const Vec3 scale : {Vec3(1), Vec3(0.37f), Vec3(2, 1, 0.5f), Vec3(1, -1, 1), Vec3(-0.5f, 2, -1)}) {
        SCOPED_TRACE(::testing::Message() << scale.x << " " << scale.y << " " << scale.z);
        const physics::Geometry g = physics::MakeGeometry(desc, scale);
        if (scale.x > 0 && scale.y > 0 && scale.z > 0) {
            // This geometry was made without being handed the earlier one, so the sharing must not
            // depend on that argument.
            EXPECT_EQ(g.hull, unit.hull) << "shrinking a piece must not compute its hull again";
        }
        // The box of the scaled points, which the sizes come from, exactly: at each new size too,
        // where the points are not gone over again.
        btVector3 lo(1e30f, 1e30f, 1e30f), hi = -lo;
        // A negative factor swaps which point gives the minimum and which the maximum, so both
        // bounds are tried with every scaled point.
        for (const Vec3& p : cloud) {
            lo.setMin(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z));
            hi.setMax(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z));
        }
        const btVector3 extent = (hi - lo) * 0.5f;
        // The volume is that of the bounding box, not of the hull, with each half extent kept at
        // or above the minimum. At scale 1 the half extents are just under 1, 0.5 and 2, giving a
        // little less than 8.
        const float volume = 8 * std::max(extent.x(), physics::kMinExtent) *
                             std::max(extent.y(), physics::kMinExtent) *
                             std::max(extent.z(), physics::kMinExtent);
        // Both ways of making the geometry, from scratch and from an earlier one, must agree to
        // the last bit, hence the exact comparisons.
        for (const physics::Geometry& sized : {g, physics::MakeGeometry(desc, scale, &unit)}) {
            EXPECT_EQ(sized.volume, volume);
            // Half of the smallest half extent: at scale 1 that is y, so a little under 0.25.
            EXPECT_EQ(sized.inscribed, std::max(extent[extent.minAxis()], physics::kMinExtent) * 0.5f);
        }
        const auto shape = physics::MakeShape(g);
        const auto* hull = dynamic_cast<const btConvexHullShape*>(shape.get());
        ASSERT_NE(hull, nullptr);
        // The margin stays the same whatever the scale, so a shrunken piece does not get a thinner
        // one.
        EXPECT_FLOAT_EQ(hull->getMargin(), 0.01f);
        // Bullet rounds the hull's vertices to a grid of about 1e-4 of the shape's size (4 here).
        const float tolerance =
            1e-3f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        // A convex shape is defined by how far it reaches in each direction, so sampling
        // directions compares the hull with the cloud without matching vertices. A dropped corner
        // or a wrong mirror would show as a difference in reach.
        for (int i = 0; i < 64; ++i) {
            const btVector3 dir = btVector3(along(random), along(random), along(random)).normalized();
            // Taken without the margin, as its 0.01 would exceed the tolerance, which is at most
            // 0.002 for the scales above.
            const btVector3 a = hull->localGetSupportingVertexWithoutMargin(dir);
            float truth = -1e30f;
            for (const Vec3& p : cloud)
                truth = std::max(truth,
                                 p.x * scale.x * dir.x() + p.y * scale.y * dir.y() + p.z * scale.z * dir.z());
            EXPECT_NEAR(a.dot(dir), truth, tolerance) << "direction " << i;
        }
    }
}

// A stand-in for a renderer's mesh asset.
class PointCloud : public Asset {
    SB_OBJECT(PointCloud, Asset)
public:
    std::vector<Vec3> vertices;
};

// An asset type for which this test registers no reader.
class Nameless : public Asset {
    SB_OBJECT(Nameless, Asset)
};

TEST_F(Shapes, AMeshColliderReadsItsMeshThroughTheRegisteredReader) {
    // The reader is chosen by the asset's type, which is what allows the cast inside it. It fills
    // the output list and returns true to report success.
    MeshCollider::RegisterMeshReader(PointCloud::StaticType(), [](const Asset& a, std::vector<Vec3>& out) {
        out = static_cast<const PointCloud&>(a).vertices;
        return true;
    });
    auto cloud = std::make_shared<PointCloud>();
    cloud->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                       {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    SceneObject* cube = Object("Cube", {0, 2, 0});
    auto* mesh = cube->AddComponent<MeshCollider>();
    // The path given with the asset is what the warning at the end names.
    mesh->SetMeshAsset(AssetRef<Asset>(cloud, "meshes/cloud"));
    EXPECT_EQ(mesh->Points().size(), 8u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 0.02f);

    // The collider held a valid cube until now. An unreadable mesh has to remove that shape and
    // not leave the old one standing, and with no ground in this scene the ray then meets nothing.
    mesh->SetMeshAsset(AssetRef<Asset>(std::make_shared<Nameless>(), "meshes/odd"));
    EXPECT_FALSE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_FALSE(mesh->InWorld());
    EXPECT_TRUE(log.Contains(LogLevel::WARNING,
                             "MeshCollider: no way to read the points of meshes/odd (Nameless); "
                             "the collider stays out of the world"));
}

} // namespace
} // namespace sb::testing
