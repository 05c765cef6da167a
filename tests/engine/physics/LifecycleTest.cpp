/*
 * Checks that the physics world follows its scene objects as they are deactivated, disabled,
 * destroyed, instantiated or torn down with their scene. Most tests let a body move, change the
 * object, and then compare the world's body and collider counts, query results and later motion.
 * Removal has two timings: SetActive and DestroyImmediate act at once, while Destroy waits for the
 * end of the frame.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using Lifecycle = PhysicsFixture;

TEST_F(Lifecycle, ADeactivatedObjectLeavesTheWorldAndComesBack) {
    Ground();
    SceneObject* box = Box("Box", {0, 6, 0});
    StepSeconds(0.5);
    ASSERT_LT(Body(box).Velocity().y, -3.0f);
    EXPECT_EQ(World().BodyCount(), 1u);
    // The ground has a collider but no body, so it counts in the second figure and not in the
    // first.
    EXPECT_EQ(World().ColliderCount(), 2u);

    box->SetActive(false);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 1u);
    const Vec3 left = box->Position();
    StepSeconds(1);
    EXPECT_EQ(box->Position(), left);
    EXPECT_TRUE(Physics::OverlapSphere(*scene, left, 1).size() == 0);

    box->SetActive(true);
    EXPECT_EQ(Body(box).Velocity(), Vec3(0)); // back at rest where it was
    // No step runs between reactivation and this query, so the collider has to be back in the
    // world at once.
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, left, 1)), ::testing::ElementsAre("Box"));
    StepSeconds(3);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

// A disabled body is not the same as an inactive object: the collider stays in the world without
// an owner, where queries still find it and nothing moves it.
TEST_F(Lifecycle, DisablingTheBodyLeavesItsCollidersStatic) {
    SceneObject* box = Box("Box", {0, 6, 0});
    StepSeconds(0.2);
    Body(box).SetEnabled(false);
    const Vec3 left = box->Position();
    StepSeconds(0.5);
    EXPECT_EQ(box->Position(), left);
    EXPECT_EQ(box->GetComponent<Collider>()->AttachedBody(), nullptr);
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, left, 0.6f)), ::testing::ElementsAre("Box"));
    Body(box).SetEnabled(true);
    StepSeconds(0.2);
    EXPECT_LT(box->Position().y, left.y);
}

TEST_F(Lifecycle, DestroyingTakesBodiesAndCollidersOut) {
    SceneObject* crate = Box("Crate", {0, 2, 0});
    Object("Lid", {0, 1, 0}, crate)->AddComponent<BoxCollider>();
    StepSeconds(0.1);
    // The lid has no body of its own, so both colliders belong to the crate's single body.
    ASSERT_EQ(World().ColliderCount(), 2u);
    scene->Destroy(crate);
    EXPECT_EQ(World().BodyCount(), 1u); // not before the end of the frame
    Step();
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 0u);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit));
}

TEST_F(Lifecycle, RemovingOneColliderOfACompoundKeepsTheRest) {
    Ground();
    SceneObject* crate = Object("Crate", {0, 3, 0});
    crate->AddComponent<RigidBody>();
    Object("Top", {0, 0.5f, 0}, crate)->AddComponent<BoxCollider>();
    SceneObject* bottom = Object("Bottom", {0, -0.5f, 0}, crate);
    bottom->AddComponent<BoxCollider>();
    StepSeconds(3);
    // The bottom cube reaches from -1 to 0 below the pivot, which holds the pivot at y = 1.
    ASSERT_NEAR(crate->Position().y, 1.0f, 0.02f);
    scene->DestroyImmediate(bottom->GetComponent<BoxCollider>());
    StepSeconds(2);
    // The top cube is centred at 0.5 with half a unit below that, so its underside is level with
    // the pivot.
    EXPECT_NEAR(crate->Position().y, 0.0f, 0.02f); // resting on what is left: the top cube
}

TEST_F(Lifecycle, InstantiatedCopiesSimulateOnTheirOwn) {
    Ground();
    // The original is built outside the scene and never simulates, which is why the count at the
    // end is 2 and not 3.
    SceneObject original("Crate");
    original.AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    original.AddComponent<RigidBody>()->SetMass(3);
    SceneObject* a = scene->Instantiate(original, {.position = Vec3(-2, 4, 0)});
    SceneObject* b = scene->Instantiate(original, {.position = Vec3(2, 8, 0)});
    EXPECT_EQ(Body(a).Mass(), 3.0f);
    StepSeconds(4);
    // The box is 2 tall, so its centre rests 1 above the ground. The different drop heights show
    // that the copies do not share motion.
    EXPECT_NEAR(a->Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(b->Position().y, 1.0f, 0.02f);
    EXPECT_EQ(World().BodyCount(), 2u);
}

// The inner block destroys the scene while its body and collider are still in the world.
TEST_F(Lifecycle, ASceneTornDownWithBodiesLeavesNothingBehind) {
    {
        Scene other(&clock);
        SceneObject* o = other.CreateObject("Box");
        o->AddComponent<BoxCollider>();
        o->AddComponent<RigidBody>();
        other.Frame(0.02);
        EXPECT_EQ(other.System<PhysicsWorld>().BodyCount(), 1u);
    }
    SUCCEED(); // the sanitizer build checks the teardown
}

} // namespace
} // namespace sb::testing
