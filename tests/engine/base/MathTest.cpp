/*
 * Pins down the rotation conventions of the math helpers by turning known axes and comparing the
 * results within a tolerance.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
    // Z first: +X turns to +Y; then X (tilt) and Y (yaw) act on the result.
    const Quat q = math::FromEuler({90, 90, 90});
    // Quaternion products act from right to left, so the Forward turn is applied first and the Up
    // turn last.
    const Quat manual =
        math::AngleAxis(90, math::Up) * math::AngleAxis(90, math::Right) * math::AngleAxis(90, math::Forward);
    ExpectVec(q * Vec3(1, 0, 0), manual * Vec3(1, 0, 0));
    ExpectVec(math::FromEuler({0, 90, 0}) * math::Forward, {1, 0, 0});
    ExpectVec(math::FromEuler({90, 0, 0}) * math::Forward, {0, -1, 0});
    ExpectVec(math::FromEuler({0, 0, 90}) * math::Right, {0, 1, 0});
}

TEST(Math, EulerRoundTrips) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, 45, 170}, {0, 270, 0}, {80, 10, 300}, {90, 30, 0}};
    for (const Vec3& e : cases) {
        const Quat q = math::FromEuler(e);
        const Quat back = math::FromEuler(math::ToEuler(q));
        // q and -q are the same rotation, hence the absolute value. The angles themselves are not
        // compared, since they may come back in another form: 270 and -90 are the same yaw, and at
        // a tilt of 90 yaw and roll are not unique.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, LookRotationPointsZAlongDirectionAndKeepsUp) {
    const Quat q = math::LookRotation({1, 0, 1});
    ExpectVec(q * math::Forward, glm::normalize(Vec3(1, 0, 1)));
    ExpectVec(q * math::Up, {0, 1, 0});
    // Straight up still gives a valid rotation.
    ExpectVec(math::LookRotation({0, 1, 0}) * math::Forward, {0, 1, 0});
}

} // namespace
} // namespace sb
