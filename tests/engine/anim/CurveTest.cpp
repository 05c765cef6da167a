/*
 * Checks curves, gradients and damped motion as plain functions, without a scene. Curve and
 * gradient cases sit in tables whose label names the failing row; the damping tests step a value
 * at 60 frames a second and compare it with a formula or with bounds. Curve keys are written as
 * time, value, in tangent, out tangent.
 */
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sb::testing {
namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsWrapsAndSteps) {
    // Half way, the end value counts for 0.5 and the out tangent adds 0.125 * 2, giving 0.75.
    AnimationCurve tangents;
    tangents.keys = {{0, 0, 0, 2}, {1, 1, 0, 0}};
    // An infinite out tangent turns the segment into a step: 3 holds right up to the key at time
    // 1, where 7 takes over.
    AnimationCurve stepped;
    stepped.keys = {{0, 3, 0, std::numeric_limits<float>::infinity()}, {1, 7, 0, 0}};
    // Looping shifts the time by whole lengths, so 1.25 reads as 0.25 and -0.25 as 0.75.
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.preWrapMode = loop.postWrapMode = CurveWrap::LOOP;
    // Ping-pong runs every other pass backwards: 1.25 reads as 2 - 1.25 = 0.75, and 2.5 is on its
    // way forth again at 0.5.
    AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 1);
    pingPong.postWrapMode = CurveWrap::PING_PONG;
    AnimationCurve unsorted;
    unsorted.keys = {{1, 10, 0, 0}, {0, 0, 0, 0}};
    AnimationCurve single;
    single.keys = {{0.5f, 4, 0, 0}};
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);

    struct Case {
        const char* what;
        // Held by reference, so the curves must outlive the table.
        const AnimationCurve& curve;
        float time, value;
    };
    const AnimationCurve empty;
    const Case cases[] = {
        {"line, between", line, 0.5f, 1.0f},
        {"line, clamped before", line, -1, 0},
        {"line, clamped after", line, 3, 4},
        {"ease, a quarter in", ease, 0.25f, 0.15625f},
        {"ease, half way", ease, 0.5f, 0.5f},
        {"tangents", tangents, 0.5f, 0.75f},
        {"stepped holds", stepped, 0.99f, 3},
        {"stepped at the next key", stepped, 1, 7},
        {"loop after", loop, 1.25f, 0.25f},
        {"loop before", loop, -0.25f, 0.75f},
        {"ping-pong back", pingPong, 1.25f, 0.75f},
        {"ping-pong forth", pingPong, 2.5f, 0.5f},
        {"keys out of order", unsorted, 0.5f, 5},
        {"one key", single, 9, 4},
        {"no key", empty, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.what;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve c;
    // AddKey returns the index the key ends up at. The second key at 0.5 gets index 1 again and
    // replaces the value 9 with 2, so the length stays 3.
    EXPECT_EQ(c.AddKey(1, 1), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(0.5f, 9), 1);
    EXPECT_EQ(c.AddKey(0.5f, 2), 1);
    ASSERT_EQ(c.Length(), 3u);
    EXPECT_EQ(c.keys[1].value, 2);
    EXPECT_FLOAT_EQ(c.Duration(), 1);
}

TEST(Gradient, BlendsOrHoldsColourAndAlphaKeysSeparately) {
    Gradient g;
    g.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
    // Alpha keys are written as alpha, time, and here in reverse order. Alpha is 1 up to time 0.5
    // and then falls to 0 at time 1, so 0.75 gives 0.5.
    g.alphaKeys = {{1, 0.5f}, {0, 1}};
    Gradient fixed = g;
    // Fixed mode does not blend: colour at 0.25 is already the blue of the key at 1, while alpha
    // takes its own next key at 0.5.
    fixed.mode = GradientMode::FIXED;
    const Gradient white;
    Gradient outOfOrder;
    outOfOrder.colorKeys = {{{0, 1, 0, 1}, 1}, {{1, 1, 1, 1}, 0}};

    struct Case {
        const char* what;
        const Gradient& gradient;
        float time;
        Color expected;
    };
    const Case cases[] = {
        {"start", g, 0, {1, 0, 0, 1}},
        {"quarter", g, 0.25f, {0.75f, 0, 0.25f, 1}},
        {"three quarters", g, 0.75f, {0.25f, 0, 0.75f, 0.5f}},
        {"before the first key", g, -1, {1, 0, 0, 1}},
        {"after the last key", g, 2, {0, 0, 1, 0}},
        {"fixed takes the next key", fixed, 0.25f, {0, 0, 1, 1}},
        {"fixed on a key", fixed, 0.5f, {0, 0, 1, 1}},
        {"fixed past the alpha key", fixed, 0.75f, {0, 0, 1, 0}},
        {"no keys: opaque white", white, 0.3f, {1, 1, 1, 1}},
        {"keys out of order", outOfOrder, 0.5f, {0.5f, 1, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        const Color got = c.gradient.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.what;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.what;
    }
}

TEST(SmoothDamp, FollowsACriticallyDampedPathWithoutOvershoot) {
    float x = 0, v = 0;
    float previous = 0;
    // 60 steps make one second, exactly the smooth time, so x should be near 10 * (1 - 0.406) =
    // 5.94.
    for (int i = 0; i < 60; ++i) {
        x = math::SmoothDamp(x, 10, v, 1.0f, 1.0f / 60.0f);
        EXPECT_GE(x, previous);
        previous = x;
    }
    // After one smooth time a critically damped spring has (1 + 2) e^-2 of the way left.
    EXPECT_NEAR(x, 10 * (1 - 3 * std::exp(-2.0f)), 0.1f);
    for (int i = 0; i < 600; ++i)
        x = math::SmoothDamp(x, 10, v, 1.0f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_LE(x, 10);

    float capped = 0, cv = 0;
    // A cap of 4 per second over half a second allows a move of 2.
    capped = math::SmoothDamp(capped, 100, cv, 0.1f, 0.5f, 4.0f); // at most 4 per second
    EXPECT_LE(capped, 2.0f + 1e-4f);

    float still = 3, sv = 0;
    EXPECT_EQ(math::SmoothDamp(still, 9, sv, 1, 0), 3) << "no time, no move";
}

TEST(SmoothDamp, VectorsMoveStraightAndAnglesTakeTheShortWay) {
    Vec3 p{0, 0, 0}, v{0, 0, 0};
    for (int i = 0; i < 30; ++i)
        p = math::SmoothDamp(p, Vec3{3, 0, 4}, v, 0.5f, 1.0f / 60.0f);
    // The target's x to z ratio is 3 / 4; keeping it on the way means the path is straight.
    EXPECT_NEAR(p.x / p.z, 0.75f, 1e-4f);
    EXPECT_GT(p.z, 0);
    EXPECT_LT(p.z, 4);

    float angle = 350, av = 0;
    // The short way is +20 rather than -340. The result must not be wrapped, as an angle past 360
    // written as a small one would fail the check.
    angle = math::SmoothDampAngle(angle, 10, av, 0.2f, 0.05f);
    EXPECT_GT(angle, 350) << "from 350 to 10 goes up through 360";
}

} // namespace
} // namespace sb::testing
