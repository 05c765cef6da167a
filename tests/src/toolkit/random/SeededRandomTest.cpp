/*
 * Pins the numbers SeededRandom produces and checks their range and spread. Two tests compare
 * against literal values, one for the underlying engine and one for the conversions built on it,
 * and the rest check properties that must hold for whole ranges. The order of calls matters
 * throughout, because each draw moves the generator on.
 */
#include "src/toolkit/random/SeededRandom.h"
#include "src/toolkit/random/RandomExtensions.h"

#include <gtest/gtest.h>

#include <set>

namespace sb {
namespace {

TEST(SeededRandom, RunsOnTheStandardEngineWhoseSequenceIsFixedEverywhere) {
    // The standard pins mt19937's 10000th output for the default seed.
    SeededRandom random(5489u);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = random.NextUInt32();
    EXPECT_EQ(value, 4123659995u);
}

// The first five values come from one generator in sequence, so adding, removing or swapping a
// call changes those after it. The bound of 5000000000 exceeds what one 32-bit output can cover.
TEST(SeededRandom, OurDrawsGiveTheSameNumbersOnEveryBuild) {
    // Levels depend on these exact values: a change here changes every seeded level.
    SeededRandom random(42);
    EXPECT_EQ(random.NextUInt32(), 1608637542u);
    EXPECT_EQ(random.Next(), 1710563033);
    EXPECT_EQ(random.Next(10), 6);
    EXPECT_EQ(random.Next(5000000000LL), 544766570);
    EXPECT_DOUBLE_EQ(random.NextDouble(), 0.77969100027276927);
    SeededRandom negative = SeededRandom::FromSigned(-7);
    EXPECT_EQ(RandomExtensions::MinMax(negative, 3, 7), 5);
    EXPECT_FLOAT_EQ(RandomExtensions::MinMax(negative, 1.5f, 2.5f), 2.15108347f);
}

// Reusing the bit pattern gives each signed seed its own generator: -1 becomes 0xFFFFFFFF, and
// none is folded onto its positive twin.
TEST(SeededRandom, SignedSeedsUseTheirBits) {
    EXPECT_EQ(SeededRandom::FromSigned(-1), SeededRandom(0xFFFFFFFFu));
    EXPECT_EQ(SeededRandom::FromSigned(INT32_MIN), SeededRandom(0x80000000u));
}

TEST(SeededRandom, BoundedDrawsStayInRangeAndReachEveryValue) {
    struct Case {
        std::int64_t bound;
    };
    // Only 2 divides the 32-bit range evenly; 3, 7 and 1000 leave a remainder. Even for 1000, each
    // value is expected about 20 times.
    for (const Case c : {Case{2}, Case{3}, Case{7}, Case{1000}}) {
        SeededRandom random(7);
        std::set<std::int64_t> seen;
        for (int i = 0; i < 20000; ++i) {
            const std::int64_t v = random.Next(c.bound);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, c.bound);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<std::int64_t>(seen.size()), c.bound) << "bound " << c.bound;
    }
}

TEST(SeededRandom, ARangeOfOneValueOrNoneGivesZeroWithoutDrawing) {
    // Zero and negative bounds are accepted like 1: they give 0 and leave the generator as it was.
    for (std::int64_t bound : {1, 0, -5}) {
        SeededRandom random(3);
        const SeededRandom before = random;
        EXPECT_EQ(random.Next(bound), 0);
        EXPECT_EQ(random, before);
    }
}

TEST(SeededRandom, WideRangesPast32BitsAreCovered) {
    SeededRandom random(11);
    const std::int64_t bound = 6'000'000'000LL;
    bool high = false;
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t v = random.Next(bound);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, bound);
        // The limit is 2^32. About 28 percent of the range lies above it, so a draw cut to 32 bits
        // would show up as high staying false.
        high = high || v > 4'294'967'296LL;
    }
    EXPECT_TRUE(high);
}

TEST(SeededRandom, FractionsAreInTheHalfOpenUnitRangeAndEvenlySpread) {
    SeededRandom random(99);
    int buckets[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double f = random.NextDouble();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        // Cutting off the decimals gives the bucket, so 0.35 goes to 3. The checks above keep the
        // index within 0 to 9.
        ++buckets[static_cast<int>(f * 10)];
    }
    // Each bucket expects 10000 hits and may be off by 1000, about ten standard deviations.
    for (int b : buckets)
        EXPECT_NEAR(b, n / 10, n / 100);
}

} // namespace
} // namespace sb
