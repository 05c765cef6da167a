#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using Motion = PhysicsFixture;

TEST_F(Motion, AKinematicPlatformMovedByMovePositionCarriesABox) {
    SceneObject* platform = Box("Platform", {0, 0, 0}, {6, 0.2f, 6});
    Body(platform).SetKinematic(true);
    SceneObject* box = Box("Box", {0, 0.35f, 0}, Vec3(0.5f));
    // Half the platform's thickness plus half the box, 0.1 + 0.25, gives the resting height of
    // 0.35. Settling first keeps the landing out of the sideways measurement.
    StepSeconds(1); // let the box settle on it
    ASSERT_NEAR(box->Position().y, 0.35f, 0.02f);

    const double start = scene->Time().Time();
    platform->AddComponent<FixedDriver>()->run = [&] {
        // Time since the driver was added, so the target starts at x = 0. It is capped at 2, so
        // the platform moves one unit a second for two seconds and then holds still for the rest
        // of the three.
        const float t = static_cast<float>(scene->Time().FixedTime() - start);
        Body(platform).MovePosition({std::min(t, 2.0f) * 1.0f, 0, 0});
    };
    StepSeconds(3);
    EXPECT_NEAR(platform->Position().x, 2.0f, 1e-4f);
    // Compared exactly: neither gravity nor the weight of the box may shift a kinematic body.
    EXPECT_EQ(platform->Position().y, 0.0f);
    EXPECT_NEAR(box->Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(box->Position().y, 0.35f, 0.02f);
}

TEST_F(Motion, AKinematicBodyPushesWhatIsInItsWayAndIsNotPushedBack) {
    Ground();
    SceneObject* pusher = Box("Pusher", {-3, 0.5f, 0}, {0.5f, 1, 2});
    Body(pusher).SetKinematic(true);
    SceneObject* box = Box("Box", {0, 0.5f, 0});
    StepSeconds(3);
    ASSERT_TRUE(Body(box).IsSleeping()); // the pusher has to wake it
    pusher->AddComponent<FixedDriver>()->run = [&] {
        Body(pusher).MovePosition(pusher->Position() + Vec3(0.04f, 0, 0)); // 2 units a second
    };
    StepSeconds(2.5);
    EXPECT_GT(box->Position().x, 1.0f);
    // The half widths, 0.25 + 0.5, put the centres at least 0.75 apart when the two touch; 0.7
    // leaves room for slight overlap.
    EXPECT_GT(box->Position().x, pusher->Position().x + 0.7f);
}

TEST_F(Motion, MoveRotationTurnsAKinematicBody) {
    SceneObject* spinner = Box("Spinner", {0, 0, 0}, {4, 0.2f, 1});
    Body(spinner).SetKinematic(true);
    spinner->AddComponent<FixedDriver>()->run = [&] {
        // 90 degrees a second over a step of 0.02 s is 1.8 degrees, so 50 driven steps make the
        // quarter turn.
        Body(spinner).MoveRotation(spinner->Rotation() * math::AngleAxis(90 * 0.02f, math::Up));
    };
    StepSeconds(1.02); // the driver starts on the first frame
    EXPECT_NEAR(spinner->EulerAngles().y, 90.0f, 2.0f);
    // The body is moved by target rotations alone, yet it has to report the angular velocity they
    // amount to.
    EXPECT_NEAR(glm::length(Body(spinner).AngularVelocity()), 90 * math::Deg2Rad, 0.05f);
}

struct SweepCase {
    const char* name;
    CollisionDetectionMode mode;
    bool passesThrough;
};

class FastBalls : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

// At 60 units a second the ball covers 1.2 in a step, from -0.6 to 0.6. Touching the plate needs
// its centre within 0.2 of the origin, so discrete checks at the ends of the steps miss it.
TEST_P(FastBalls, ContinuousDetectionStopsThemAtThinPlates) {
    SceneObject* plate = Object("Plate", {0, 0, 0});
    plate->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
    SceneObject* ball = Ball("Ball", {-3, 0, 0}, 0.1f);
    Body(ball).SetUseGravity(false);
    Body(ball).SetCollisionDetection(GetParam().mode);
    Body(ball).SetVelocity({60, 0, 0});
    StepSeconds(0.5);
    // The plate's far face is at x = 0.1; a centre beyond it means the ball went through.
    EXPECT_EQ(ball->Position().x > 0.1f, GetParam().passesThrough) << ball->Position().x;
}

INSTANTIATE_TEST_SUITE_P(All, FastBalls,
                         ::testing::Values(SweepCase{"Discrete", CollisionDetectionMode::DISCRETE, true},
                                           SweepCase{"Continuous", CollisionDetectionMode::CONTINUOUS, false},
                                           SweepCase{"Speculative",
                                                     CollisionDetectionMode::CONTINUOUS_SPECULATIVE, false}),
                         [](const auto& info) { return info.param.name; });

// The plate here belongs to a kinematic body instead of being static. The ball has to stop and
// also report the contact, with a single enter.
TEST_F(Motion, ContinuousBallsStopAtThinPlatesOnBodiesToo) {
    SceneObject* plate = Box("Plate", {0, 0, 0}, {0.2f, 4, 4});
    Body(plate).SetKinematic(true);
    SceneObject* ball = Ball("Ball", {-3, 0, 0}, 0.1f);
    Body(ball).SetUseGravity(false);
    Body(ball).SetCollisionDetection(CollisionDetectionMode::CONTINUOUS);
    Body(ball).SetVelocity({60, 0, 0});
    auto* probe = ball->AddComponent<ContactProbe>();
    StepSeconds(0.5);
    EXPECT_LT(ball->Position().x, 0.0f);
    EXPECT_THAT(probe->Kinds("enter"), ::testing::ElementsAre("Plate"));
}

// A swept ball strikes what it meets at its own speed: it is stopped at the surface with its
// velocity whole, so the contact that follows carries the blow (speculative contacts would slow it
// to the gap's width per step first). Only CONTINUOUS_SPECULATIVE bodies take them.
TEST_F(Motion, ContinuousBallsMeetWhatTheyHitAtFullSpeed) {
    struct Case {
        const char* name;
        CollisionDetectionMode mode;
        float minSpeed, maxSpeed; // of the meeting, as the contact reports it
    };
    const Case cases[] = {
        {"continuous", CollisionDetectionMode::CONTINUOUS, 29.0f, 31.0f},
        {"speculative", CollisionDetectionMode::CONTINUOUS_SPECULATIVE, 0.0f, 29.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World().SetGravity({0, 0, 0});
        SceneObject* crate = Box("Crate", {0, 0, 2.95f}, Vec3(1), 1);
        SceneObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
        Body(ball).SetCollisionDetection(c.mode);
        Body(ball).SetVelocity({0, 0, 30});
        auto* probe = ball->AddComponent<ContactProbe>();
        PhysicsStep(10);
        ASSERT_THAT(probe->Kinds("enter"), ::testing::ElementsAre("Crate"));
        const float met = probe->entries[0].collision.relativeVelocity.z;
        EXPECT_GE(met, c.minSpeed);
        EXPECT_LE(met, c.maxSpeed);
        DestroyImmediate(ball);
        DestroyImmediate(crate);
        PhysicsStep();
    }
}

// A swept ball that ends a step just touching a sphere, still heading into it, is not held there by
// its own sweep (which would start inside the sphere and stop at once, step after step).
TEST_F(Motion, ContinuousBallsGrazingASphereAreNotHeldByTheirSweep) {
    SceneObject* bomb = Object("Bomb", {0, 0.5f, 14});
    bomb->AddComponent<SphereCollider>()->SetRadius(0.5f);
    bomb->AddComponent<RigidBody>()->SetKinematic(true);
    SceneObject* ball = Ball("Ball", {0, 0.85f, 1.55f}, 0.25f);
    Body(ball).SetCollisionDetection(CollisionDetectionMode::CONTINUOUS);
    Body(ball).SetVelocity(glm::normalize(Vec3(0, 0.15f, 11.95f)) * 30.0f);
    Vec3 last = ball->Position();
    int still = 0;
    for (int i = 0; i < 40; ++i) {
        PhysicsStep();
        still = glm::length(ball->Position() - last) < 1e-4f ? still + 1 : 0;
        EXPECT_LT(still, 3) << "held at " << ball->Position().z;
        last = ball->Position();
    }
}

} // namespace
} // namespace sb::testing
