/*
 * Puts rigid bodies through the physics fixture and checks their motion, their sleep and the
 * values they refuse. Most tests place a few objects, change them through Body(), advance with
 * PhysicsStep or StepSeconds, and compare with numbers worked out by hand from a step of 0.02
 * seconds. The last test instead runs two scenes of its own and compares them with each other.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, ABoxDroppedOnTheGroundComesToRestAndFallsAsleep) {
    Ground();
    SceneObject* box = Box("Box", {0, 3, 0});
    // In 0.3 seconds the box falls about 0.45 of the 2.5 units below it, so it is still in the air
    // at a speed near 2.9.
    StepSeconds(0.3);
    EXPECT_FALSE(Body(box).IsSleeping());
    EXPECT_LT(Body(box).Velocity().y, -1.0f);
    StepSeconds(4);
    // The box is one unit high and the ground's top is at 0, so its centre rests at 0.5.
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(Body(box).Velocity()), 0.0f, 1e-3f);
    EXPECT_TRUE(Body(box).IsSleeping());
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // after one step, mass 2, push of 4
};

class ForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsTheirModeSays) {
    SceneObject* ball = Ball("Ball", {0, 5, 0}, 0.5f, 2);
    Body(ball).SetUseGravity(false);
    Body(ball).AddForce({4, 0, 0}, GetParam().mode);
    PhysicsStep();
    EXPECT_NEAR(Body(ball).Velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 1e-6f);
}

// FORCE and ACCELERATION act over the step of 0.02 seconds, the other two in full; FORCE and
// IMPULSE are also divided by the mass of 2. A push of 4 therefore gives 0.04, 0.08, 2 and 4.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::FORCE, 4.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::ACCELERATION, 4.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::IMPULSE, 4.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VELOCITY_CHANGE, 4.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Bodies, InstantModesShowInTheVelocityAtOnceAndSteppedModesOnlyAfterTheStep) {
    SceneObject* ball = Ball("Ball", {0, 5, 0}, 0.5f, 2);
    Body(ball).SetUseGravity(false);
    Body(ball).AddForce({4, 0, 0}, ForceMode::IMPULSE);
    EXPECT_NEAR(Body(ball).Velocity().x, 2.0f, 1e-6f);
    // Applied early, this would add 100 / 2 * 0.02 = 1 to z, far outside the tolerance.
    Body(ball).AddForce({0, 0, 100}, ForceMode::FORCE);
    EXPECT_NEAR(Body(ball).Velocity().z, 0.0f, 1e-6f);
}

TEST_F(Bodies, TorqueInWorldAndBodyAxes) {
    // A sphere of mass 1 and radius 0.5 has an inertia of 0.1 about every axis.
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    ball->SetRotation(math::AngleAxis(90, math::Up)); // its +X is the world's -Z
    Body(ball).SetUseGravity(false);
    // The torque is about the world's X whatever way the ball is turned: 0.1 over an inertia of
    // 0.1 gives 1.
    Body(ball).AddTorque({0.1f, 0, 0}, ForceMode::IMPULSE);
    EXPECT_NEAR(Body(ball).AngularVelocity().x, 1.0f, 1e-4f);
    // Cleared so that the next readings show the relative torque alone.
    Body(ball).SetAngularVelocity(Vec3(0));
    // The ball's own +X is the world's -Z, so 2 about it reads as -2 about world Z.
    // VELOCITY_CHANGE leaves the inertia out.
    Body(ball).AddRelativeTorque({2, 0, 0}, ForceMode::VELOCITY_CHANGE);
    EXPECT_NEAR(Body(ball).AngularVelocity().z, -2.0f, 1e-4f);
    EXPECT_NEAR(Body(ball).AngularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(Bodies, MassCanChangeAtRunTime) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Body(ball).SetUseGravity(false);
    Body(ball).SetMass(4);
    // 8 over the new mass of 4 gives 2; the old mass of 1 would give 8.
    Body(ball).AddForce({8, 0, 0}, ForceMode::IMPULSE);
    EXPECT_NEAR(Body(ball).Velocity().x, 2.0f, 1e-5f);
}

TEST_F(Bodies, ANonPositiveMassIsRefusedWithAWarning) {
    SceneObject* ball = Ball("Ball", {0, 5, 0}, 0.5f, 3);
    Body(ball).SetMass(0);
    EXPECT_EQ(Body(ball).Mass(), 3.0f);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "RigidBody: a mass must be a positive number; it stays 3"));
}

TEST_F(Bodies, DragSlowsABodyEveryStep) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Body(ball).SetUseGravity(false);
    Body(ball).SetDrag(1);
    Body(ball).SetVelocity({10, 0, 0});
    PhysicsStep();
    // One step takes off 1 * 0.02 of the velocity, 10 to 9.8. The tolerance is tight enough to
    // tell this from exponential decay, which would give about 9.802.
    EXPECT_NEAR(Body(ball).Velocity().x, 10.0f * (1 - 0.02f), 1e-3f);
}

TEST_F(Bodies, WithoutGravityABodyFloats) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Body(ball).SetUseGravity(false);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(ball->Position().y, 5.0f);
}

TEST_F(Bodies, GravityCanChange) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Physics::SetGravity(*scene, {0, 0, 10});
    PhysicsStep();
    // 10 * 0.02 = 0.2 along z, and nothing along y, because the new gravity replaces the old one
    // and is not added to it.
    EXPECT_NEAR(Body(ball).Velocity().z, 0.2f, 1e-5f);
    EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 1e-6f);
}

TEST_F(Bodies, MovingTheObjectByCodeTeleportsItsBody) {
    Ground();
    SceneObject* box = Box("Box", {0, 0.5f, 0});
    StepSeconds(3);
    // The box must be asleep first, or the test would not show that the teleport itself wakes it.
    ASSERT_TRUE(Body(box).IsSleeping());
    box->SetPosition({5, 3, 0});
    PhysicsStep();
    EXPECT_NEAR(box->Position().x, 5.0f, 1e-5f);
    EXPECT_LT(box->Position().y, 3.0f); // awake and falling from there
    StepSeconds(2);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->Position().x, 5.0f, 0.02f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndGravity) {
    SceneObject* box = Box("Box", {0, 5, 0});
    Body(box).SetKinematic(true);
    // If it were applied, this would carry the box 10 units along z in the second that follows.
    Body(box).AddForce({0, 0, 10}, ForceMode::VELOCITY_CHANGE);
    StepSeconds(1);
    EXPECT_EQ(box->Position(), Vec3(0, 5, 0));
}

TEST_F(Bodies, ADynamicBodyPutToSleepStaysStillUntilTouched) {
    // How a target is made live: dynamic, then asleep, even with nothing below it.
    SceneObject* target = Box("Target", {0, 4, 0});
    Body(target).SetKinematic(true);
    PhysicsStep();
    Body(target).SetKinematic(false);
    // Must come after the body is made dynamic; with nothing below it, an awake body would drop
    // almost 5 units in the next second.
    Body(target).Sleep();
    StepSeconds(1);
    EXPECT_EQ(target->Position(), Vec3(0, 4, 0));
    EXPECT_TRUE(Body(target).IsSleeping());

    SceneObject* ball = Ball("Ball", {-3, 4, 0}, 0.25f);
    Body(ball).SetUseGravity(false);
    // The ball has 2.25 units to cover before it touches the target, about 0.23 seconds at this
    // speed. That leaves the target roughly 0.27 seconds to be pushed along and to fall.
    Body(ball).AddForce({10, 0, 0}, ForceMode::VELOCITY_CHANGE);
    StepSeconds(0.5);
    EXPECT_FALSE(Body(target).IsSleeping());
    EXPECT_GT(target->Position().x, 0.05f);
    EXPECT_LT(target->Position().y, 3.9f);
}

TEST_F(Bodies, ABodyPutToSleepOnAStillKinematicPlatformStaysAsleep) {
    SceneObject* platform = Box("Platform", {0, 0, 0}, {4, 0.2f, 4});
    Body(platform).SetKinematic(true);
    // The platform's top is at 0.1 and so is the target's underside, so they touch without
    // overlapping. The exact comparison at the end shows that the contact did not nudge the target
    // at all.
    SceneObject* target = Box("Target", {0, 0.6f, 0});
    Body(target).SetKinematic(true);
    PhysicsStep();
    Body(target).SetKinematic(false);
    Body(target).Sleep();
    StepSeconds(1);
    EXPECT_TRUE(Body(target).IsSleeping());
    EXPECT_EQ(target->Position(), Vec3(0, 0.6f, 0));
}

TEST_F(Bodies, AKinematicBodyTeleportedOntoASleepingOneWakesIt) {
    Ground();
    SceneObject* box = Box("Box", {0, 0.5f, 0});
    StepSeconds(3);
    ASSERT_TRUE(Body(box).IsSleeping());
    SceneObject* ram = Box("Ram", {6, 0.5f, 0});
    Body(ram).SetKinematic(true);
    // Brings the ram into the world at x = 6, so that the next change is a jump of a body already
    // there.
    PhysicsStep();
    // Both boxes are one unit wide, so centres 0.8 apart overlap by 0.2, and the box has to wake
    // to be pushed out to the left.
    ram->SetPosition({0.8f, 0.5f, 0});
    PhysicsStep();
    EXPECT_FALSE(Body(box).IsSleeping());
    StepSeconds(0.5);
    EXPECT_LT(box->Position().x, -0.1f);
}

TEST_F(Bodies, ASleepingBodyWakesWhenABallHitsIt) {
    Ground();
    SceneObject* box = Box("Box", {0, 0.5f, 0});
    StepSeconds(3);
    ASSERT_TRUE(Body(box).IsSleeping());
    const Vec3 rest = box->Position();

    SceneObject* ball = Ball("Ball", {-4, 0.5f, 0}, 0.25f, 2);
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({15, 0, 0});
    // The ball needs about 0.22 seconds to cover the 3.25 units to the box, which leaves a few
    // steps for the box to move.
    StepSeconds(0.3);
    EXPECT_FALSE(Body(box).IsSleeping());
    EXPECT_GT(box->Position().x, rest.x + 0.1f);
}

TEST_F(Bodies, WakeUpAndSleepOnRequest) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Body(ball).Sleep();
    EXPECT_TRUE(Body(ball).IsSleeping());
    StepSeconds(0.5);
    EXPECT_EQ(ball->Position(), Vec3(0, 5, 0));
    Body(ball).WakeUp();
    // Half a second of falling covers about 1.2 units, enough to pass below 4.
    StepSeconds(0.5);
    EXPECT_LT(ball->Position().y, 4.0f);
}

TEST_F(Bodies, NumbersThatAreNotNumbersAreRefused) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({1, 0, 0});
    // One bad component refuses the whole vector, so the earlier velocity stays as it was.
    Body(ball).SetVelocity({std::nanf(""), 0, 0});
    EXPECT_EQ(Body(ball).Velocity(), Vec3(1, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "RigidBody: ignored a velocity that is not a number"));
    Body(ball).AddForce({std::nanf(""), 0, 0}, ForceMode::IMPULSE);
    EXPECT_EQ(Body(ball).Velocity(), Vec3(1, 0, 0));

    // A transform that is not a number leaves the body where it was, and it puts the object back.
    PhysicsStep();
    ball->SetPosition({std::nanf(""), 0, 0});
    PhysicsStep();
    EXPECT_TRUE(log.Contains(
        LogLevel::WARNING,
        "Physics: the position or rotation of Ball is not a number; its body stays where it was"));
    // One step before the bad position and one after it, each 0.02 at speed 1, make 0.04: the body
    // kept moving from its own last place.
    EXPECT_NEAR(ball->Position().x, 0.04f, 1e-4f);
    EXPECT_NEAR(ball->Position().y, 5.0f, 1e-4f);
}

TEST_F(Bodies, TheSameInputsGiveTheSameWorld) {
    auto run = [](Scene& s) {
        SceneObject* g = s.CreateObject("Ground");
        g->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        std::vector<SceneObject*> boxes;
        // Three columns of four boxes: i % 3 picks the column and the whole-number i / 3 the row.
        // Columns stand 1.05 apart, so unit boxes leave a gap of 0.05 between them.
        for (int i = 0; i < 12; ++i) {
            SceneObject* b = s.CreateObject("Box");
            b->SetPosition({(i % 3) * 1.05f, 0.5f + (i / 3) * 1.0f, 0});
            b->AddComponent<BoxCollider>();
            b->AddComponent<RigidBody>();
            boxes.push_back(b);
        }
        SceneObject* ball = s.CreateObject("Ball");
        ball->SetPosition({-5, 2, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* body = ball->AddComponent<RigidBody>();
        body->SetVelocity({20, 1, 0.3f});
        // 150 frames of 1/60 second make 2.5 seconds, time for the ball to reach the stacks.
        for (int i = 0; i < 150; ++i)
            s.Frame(1.0 / 60.0);
        std::vector<Vec3> out;
        for (SceneObject* b : boxes)
            out.push_back(b->Position());
        out.push_back(ball->Position());
        return out;
    };
    ManualClock c1, c2;
    // Both scenes exist before either runs, each with its own clock, so state leaking from one to
    // the other could show as a difference.
    Scene first(&c1), second(&c2);
    const std::vector<Vec3> a = run(first);
    const std::vector<Vec3> b = run(second);
    ASSERT_EQ(a.size(), b.size());
    bool moved = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly and without a tolerance, since the smallest drift already breaks
        // repeatability.
        EXPECT_EQ(a[i], b[i]) << i;
        moved = moved || a[i] != Vec3((i % 3) * 1.05f, 0.5f + (i / 3) * 1.0f, 0);
    }
    EXPECT_TRUE(moved);
}

} // namespace
} // namespace sb::testing
