/*
 * Checks the weighted choice, where a value from 0 to the total weight, both included, picks the
 * first entry whose running weight reaches it. ElementForDraw receives that value directly, so
 * single picks can be listed by hand, while DrawElementFromPool takes it from a SeededRandom.
 * Because 0 is included, the first entry that can be picked gets one value more than its weight.
 */
#include "src/toolkit/random/RandomPoolUtils.h"
#include "src/toolkit/random/RandomPoolElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sb {
namespace {

using Entry = RandomPoolElement<std::string>;

// Names follow position, whatever the weight: Pool({0, 2}) holds A with weight 0 and B with weight
// 2.
std::vector<Entry> Pool(std::initializer_list<int> weights) {
    std::vector<Entry> pool;
    char name = 'A';
    for (int w : weights)
        pool.push_back({std::string(1, name++), w});
    return pool;
}

TEST(RandomPoolUtils, TheTotalCountsEveryWeightEvenZeroAndNegative) {
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool({3, 1})), 4);
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool({0, 2})), 2);
    // A negative weight lowers the total: 2 - 1 + 1 = 2.
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool({2, -1, 1})), 2);
    EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(Pool({})), 0);
}

TEST(RandomPoolUtils, EachDrawnValuePicksTheEntryWhoseRunningWeightFirstReachesIt) {
    struct Case {
        std::vector<Entry> pool;
        std::vector<std::string> byDraw; // expected element for a = 0, 1, ..., total
    };
    // With weights 3 and 1 the running weight of A covers 0 to 3, leaving 4 for B. With 0 and 2, A
    // is passed over even for the value 0. With 2, -1 and 1 the total is 2, which A already
    // reaches alone, so C is never picked.
    const Case cases[] = {
        {Pool({3, 1}), {"A", "A", "A", "A", "B"}},
        {Pool({0, 2}), {"B", "B", "B"}},
        {Pool({2, -1, 1}), {"A", "A", "A"}},
        {Pool({1, 1, 1}), {"A", "A", "B", "C"}},
    };
    for (const Case& c : cases)
        for (std::size_t a = 0; a < c.byDraw.size(); ++a) {
            auto picked = RandomPoolUtils::ElementForDraw(c.pool, static_cast<std::int64_t>(a));
            ASSERT_TRUE(picked.has_value()) << "a = " << a;
            EXPECT_EQ(*picked, c.byDraw[a]) << "a = " << a;
        }
}

// These totals are 0, 0 and -3, so the draw must also cope with a range that has no positive size.
TEST(RandomPoolUtils, PoolsWithNothingDrawableGiveNone) {
    SeededRandom random(1);
    for (const auto& pool : {Pool({}), Pool({0}), Pool({0, -3})})
        EXPECT_FALSE(RandomPoolUtils::DrawElementFromPool(random, pool).has_value());
}

TEST(RandomPoolUtils, AWeightZeroEntryIsNeverChosenEvenWhenAlone) {
    // Many seeds are tried so that the result does not hang on one lucky number.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        SeededRandom random(seed);
        EXPECT_FALSE(RandomPoolUtils::DrawElementFromPool(random, Pool({0})).has_value());
    }
}

TEST(RandomPoolUtils, MissingElementsAreSkipped) {
    using PtrEntry = RandomPoolElement<std::shared_ptr<int>>;
    auto seven = std::make_shared<int>(7);
    const std::vector<PtrEntry> pool{{nullptr, 5}, {seven, 1}};
    // The missing entry adds nothing to the running weight, which therefore ends at 1. Values 0
    // and 1 pick seven, while 2 to 6 run off the end of the list and give none.
    for (std::int64_t a = 0; a <= 6; ++a) {
        auto picked = RandomPoolUtils::ElementForDraw(pool, a);
        if (a <= 1) {
            ASSERT_TRUE(picked.has_value());
            EXPECT_EQ(*picked, seven);
        } else {
            EXPECT_FALSE(picked.has_value()) << a;
        }
    }
}

TEST(RandomPoolUtils, ADrawTakesOneValueFromZeroToTheTotalInclusive) {
    // Weights 3 and 1 give a in {0..4}: the first entry wins four values out of five.
    const auto pool = Pool({3, 1});
    int first = 0;
    const int n = 20000;
    for (int seed = 0; seed < n; ++seed) {
        SeededRandom random(static_cast<std::uint32_t>(seed));
        // The copy is taken before the draw and makes the same call itself: Next(5), because a
        // total of 4 gives five values. Equal generators afterwards show that exactly one such
        // draw was used.
        SeededRandom expected = random;
        const std::int64_t a = expected.Next(5);
        auto picked = RandomPoolUtils::DrawElementFromPool(random, pool);
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(*picked, a == 4 ? "B" : "A");
        EXPECT_EQ(random, expected) << "exactly one draw";
        first += *picked == "A" ? 1 : 0;
    }
    // Four values out of five give 16000 expected wins, with a tolerance of 400.
    EXPECT_NEAR(first, n * 4 / 5, n / 50);
}

TEST(RandomPoolUtils, ASeedAlwaysPicksTheSameElement) {
    const auto pool = Pool({1, 4, 2, 0, 3});
    for (std::uint32_t seed : {0u, 1u, 123456u, 0xFFFFFFFFu}) {
        // Two separate generators are needed, since a second draw from the same one would start
        // from a later state.
        SeededRandom a(seed), b(seed);
        EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(a, pool),
                  RandomPoolUtils::DrawElementFromPool(b, pool));
    }
}

} // namespace
} // namespace sb
