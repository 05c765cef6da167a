#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <deque>

namespace sb::testing {
namespace {

using Sleeping = PhysicsFixture;

// A tower of ten boxes, a hair apart as authored content often is, settles and sleeps within a
// few seconds, standing where it was built.
TEST_F(Sleeping, ATowerOfTenBoxesSettlesAndSleepsWithinAFewSeconds) {
    Ground();
    std::vector<SceneObject*> tower;
    for (int h = 0; h < 10; ++h)
        tower.push_back(Box("Box" + std::to_string(h), {0, 0.5f + static_cast<float>(h) * 1.001f, 0}));
    double asleepAt = -1;
    for (int s = 1; s <= 250 && asleepAt < 0; ++s) {
        PhysicsStep();
        if (std::all_of(tower.begin(), tower.end(), [](SceneObject* o) { return Body(o).IsSleeping(); }))
            asleepAt = s * 0.02;
    }
    ASSERT_GT(asleepAt, 0) << "still awake after five seconds";
    EXPECT_LT(asleepAt, 3.0);
    const Vec3 top = tower.back()->Position();
    EXPECT_LT(glm::length(Vec2(top.x, top.z)), 0.05f);
    EXPECT_NEAR(top.y, 9.5f, 0.05f);
}

// Whatever moves keeps moving until it has plainly stopped: when a body falls asleep, it moved
// less than a centimetre in the half second before. A slow roll, a slide that friction stops and
// the top of a throw are the moments where a too eager sleep would freeze it mid-way.
struct MotionCase {
    const char* name;
    bool ball;
    Vec3 start;
    Vec3 velocity;
    float angularDrag;
    double seconds;
    float minTravel; // along the ground, over the whole run
    bool sleepsAtTheEnd;
    friend void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }
};

class SleepOfMovingBodies : public PhysicsFixture, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(SleepOfMovingBodies, NeverFreezesInMidMotion) {
    const MotionCase& c = GetParam();
    Ground();
    SceneObject* o = c.ball ? Ball("Mover", c.start) : Box("Mover", c.start);
    RigidBody& body = Body(o);
    body.SetAngularDrag(c.angularDrag);
    if (c.ball) // rolling, not skidding
        body.SetAngularVelocity({c.velocity.z / 0.5f, 0, -c.velocity.x / 0.5f});
    body.SetVelocity(c.velocity);
    std::deque<Vec3> lastHalfSecond;
    const int steps = static_cast<int>(std::lround(c.seconds / 0.02));
    for (int s = 0; s < steps; ++s) {
        lastHalfSecond.push_back(o->Position());
        if (lastHalfSecond.size() > 25)
            lastHalfSecond.pop_front();
        PhysicsStep();
        if (body.IsSleeping()) {
            ASSERT_LT(glm::length(o->Position() - lastHalfSecond.front()), 0.01f)
                << "fell asleep while moving, at " << (s + 1) * 0.02 << " s";
            break;
        }
    }
    const Vec3 travel = o->Position() - c.start;
    EXPECT_GE(glm::length(Vec2(travel.x, travel.z)), c.minTravel);
    EXPECT_EQ(body.IsSleeping(), c.sleepsAtTheEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepOfMovingBodies,
    ::testing::Values(
        // 0.3 m/s for four seconds: a threshold like Bullet's default 0.8 m/s would stop it after two.
        MotionCase{"SlowRollingBall", true, {0, 0.5f, 0}, {0.3f, 0, 0}, 0, 4, 1.1f, false},
        MotionCase{"BoxSlidingToAStop", false, {0, 0.5f, 0}, {3, 0, 0}, 0.05f, 4, 0.6f, true},
        MotionCase{"BoxThrownUp", false, {0, 0.5f, 0}, {0.2f, 5, 0}, 0.05f, 4, 0.05f, true}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sb::testing
