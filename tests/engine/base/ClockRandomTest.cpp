/*
 * Checks calendar conversion, the manual clock's two times of day, and the ranges and
 * repeatability of the random numbers. Clock and Random are used through static calls, so the
 * generator's state is shared and a test must seed it before relying on a sequence.
 */
#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

TEST(Clock, CivilDatesRoundTripThroughUnixSeconds) {
    struct Case {
        std::int64_t seconds;
        DateTime date;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0}},      // leap day of a century leap year
        {1767225599, {2025, 12, 31, 23, 59, 59}}, // the last second of a year
        {-1, {1969, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::FromUnixSeconds(c.seconds), c.date) << c.seconds;
        EXPECT_EQ(Clock::ToUnixSeconds(c.date), c.seconds) << c.seconds;
    }
}

TEST(Clock, ManualClockKeepsUtcAndLocalApart) {
    ManualClock clock;
    clock.SetUtc(DateTime{2026, 3, 1, 23, 30, 0});
    clock.SetLocalOffset(2 * 3600);
    EXPECT_EQ(clock.UtcNow(), (DateTime{2026, 3, 1, 23, 30, 0}));
    // 23:30 plus 7200 seconds is 01:30 on the 2nd.
    EXPECT_EQ(clock.LocalNow(), (DateTime{2026, 3, 2, 1, 30, 0})); // already the next day locally
}

TEST(Random, DrawsStayInRangeAndRepeatWhenSeeded) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        // The upper end is excluded for integers, while the float version below may return it.
        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        first.push_back(n);
        const float f = Random::Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
    }
    // Every value of a small range shows up.
    for (int k = -3; k < 4; ++k)
        EXPECT_NE(std::find(first.begin(), first.end(), k), first.end()) << k;
    // An empty integer range gives back its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(42);
    for (int i = 0; i < 1000; ++i) {
        // The result is dropped, but the draw still moves the generator on, so the calls must come
        // in the same order as in the first loop.
        Random::Value();
        ASSERT_EQ(Random::Range(-3, 4), first[static_cast<std::size_t>(i)]);
        Random::Range(2.0f, 5.0f);
    }
}

} // namespace
} // namespace sb
