#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

struct PushCase {
    const char* name;
    float ballX;         // centre of a ball of radius 0.5, mass 2, on the X axis
    float radius;        // 0: no fall-off
    float expectedSpeed; // along +X after a push of 10
};

using Explosions = PhysicsFixture;

class ExplosionPush : public PhysicsFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ExplosionPush, PushesAwayFromTheCentreByDistance) {
    SceneObject* ball = Ball("Ball", {GetParam().ballX, 0, 0}, 0.5f, 2);
    Body(ball).SetUseGravity(false);
    Body(ball).AddExplosionForce(10, Vec3(0), GetParam().radius, 0, ForceMode::IMPULSE);
    EXPECT_NEAR(Body(ball).Velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 1e-5f);
}

// The distance is taken to the ball's nearest point, half a unit before its centre.
INSTANTIATE_TEST_SUITE_P(All, ExplosionPush,
                         ::testing::Values(PushCase{"HalfWayFadesToHalf", 3.0f, 5.0f, 5.0f * 0.5f},
                                           PushCase{"NearTheEdgeFadesToLittle", 5.0f, 5.0f, 5.0f * 0.1f},
                                           PushCase{"PastTheRadiusNothing", 6.0f, 5.0f, 0.0f},
                                           PushCase{"NoFalloffFullPush", 3.0f, 0.0f, 5.0f},
                                           PushCase{"NoFalloffFullPushFarAway", 40.0f, 0.0f, 5.0f},
                                           PushCase{"InsideTheBodyFullPush", 0.2f, 5.0f, 5.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Explosions, TheUpwardModifierLiftsThePush) {
    SceneObject* ball = Ball("Ball", {3, 0, 0}, 0.5f, 2);
    Body(ball).SetUseGravity(false);
    Body(ball).AddExplosionForce(10, Vec3(0), 0, 1.0f, ForceMode::IMPULSE);
    // From (0, -1, 0) to the nearest point (2.5, 0, 0).
    const Vec3 expected = glm::normalize(Vec3(2.5f, 1, 0)) * 5.0f;
    EXPECT_NEAR(Body(ball).Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(Body(ball).Velocity().y, expected.y, 1e-4f);
}

TEST_F(Explosions, KinematicBodiesAreNotPushed) {
    SceneObject* ball = Ball("Ball", {3, 0, 0});
    Body(ball).SetKinematic(true);
    Body(ball).AddExplosionForce(10, Vec3(0), 0, 0, ForceMode::IMPULSE);
    PhysicsStep();
    EXPECT_EQ(ball->Position(), Vec3(3, 0, 0));
}

// The game's explosion: every collider in the sphere pushes the body it belongs to.
void Explode(Scene& scene, const Vec3& center, float radius, float force, bool falloff) {
    for (const Ref<Collider>& c : Physics::OverlapSphere(scene, center, radius))
        if (RigidBody* body = c->AttachedBody())
            body->AddExplosionForce(force, center, falloff ? radius : 0, 0, ForceMode::IMPULSE);
}

TEST_F(Explosions, ABodyWithTwoCollidersInTheSphereIsPushedTwice) {
    Physics::SetGravity(*scene, Vec3(0));
    SceneObject* single = Ball("Single", {0, 0, -3});
    SceneObject* twin = Object("Twin", {0, 0, 3});
    twin->AddComponent<RigidBody>();
    Object("Front", {0, 0.3f, 0}, twin)->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Object("Back", {0, -0.3f, 0}, twin)->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(twin).SetMass(1);

    EXPECT_EQ(Physics::OverlapSphere(*scene, Vec3(0), 6).size(), 3u);
    Explode(*scene, Vec3(0), 6, 10, false);
    // Same mass, full push: the body with two colliders in the sphere goes twice as fast.
    EXPECT_NEAR(glm::length(Body(single).Velocity()), 10.0f, 1e-3f);
    EXPECT_NEAR(glm::length(Body(twin).Velocity()), 20.0f, 1e-3f);
}

TEST_F(Explosions, TheExplosionReachesOnlyTheSphere) {
    Physics::SetGravity(*scene, Vec3(0));
    SceneObject* near = Ball("Near", {3, 0, 0});
    SceneObject* far = Ball("Far", {8, 0, 0});
    Explode(*scene, Vec3(0), 5, 10, true);
    EXPECT_GT(Body(near).Velocity().x, 0.5f);
    EXPECT_EQ(Body(far).Velocity(), Vec3(0));
}

} // namespace
} // namespace sb::testing
