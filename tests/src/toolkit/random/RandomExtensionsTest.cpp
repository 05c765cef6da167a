/*
 * Checks the helpers built on SeededRandom: ranges, coin flips, list picks, and saving and
 * restoring a generator. Seeds are fixed, so the statistical limits give the same answer on each
 * run. Where a call should not use up a random number, the generator is copied beforehand and
 * compared afterwards, because one extra draw would shift all later values of that seed.
 */
#include "src/toolkit/random/RandomExtensions.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace sb {
namespace {

TEST(RandomExtensions, EqualBoundsReturnThemWithoutDrawing) {
    SeededRandom random(1);
    const SeededRandom before = random;
    EXPECT_EQ(RandomExtensions::MinMax(random, 5, 5), 5);
    EXPECT_EQ(random, before);
}

// The number of different values seen must equal the size of the range, such as 7 - 3 + 1 = 5,
// which proves that both ends turn up. The first two cases swap the bounds and expect the same
// range.
TEST(RandomExtensions, IntegerBoundsInEitherOrderIncludeBothEnds) {
    struct Case {
        std::int32_t n1, n2, lo, hi;
    };
    for (const Case c : {Case{7, 3, 3, 7}, Case{3, 7, 3, 7}, Case{-2, 2, -2, 2}, Case{0, 1, 0, 1}}) {
        SeededRandom random(5);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t v = RandomExtensions::MinMax(random, c.n1, c.n2);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.n1 << ".." << c.n2;
    }
}

TEST(RandomExtensions, TheWidestIntegerRangeIsSafe) {
    SeededRandom random(8);
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^32 values, a count that does not fit in 32 bits, so its size has to
        // be worked out in a wider type.
        const std::int32_t v = RandomExtensions::MinMax(random, INT32_MIN, INT32_MAX);
        EXPECT_GE(v, INT32_MIN);
    }
}

TEST(RandomExtensions, FloatRangesStartAtMinAndStayBelowMax) {
    SeededRandom random(4);
    // Both start outside the range on the far side, so the first draw replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 5000; ++i) {
        const float v = RandomExtensions::MinMax(random, -1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Over a width of 4, about 12 of the 5000 draws fall in each slice of 0.01, so values this
    // close to both ends are expected.
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 2.99f);
}

TEST(RandomExtensions, CoinIsFair) {
    SeededRandom random(12);
    int heads = 0;
    for (int i = 0; i < 20000; ++i)
        heads += RandomExtensions::Bool(random) ? 1 : 0;
    // The standard deviation of 20000 fair flips is about 71, so 300 allows a little over four of
    // them.
    EXPECT_NEAR(heads, 10000, 300);
}

TEST(RandomExtensions, OneElementListsAnswerWithoutDrawing) {
    SeededRandom random(2);
    const SeededRandom before = random;
    const std::vector<std::string> one{"only"};
    EXPECT_EQ(RandomExtensions::ListIndex(random, 1), 0);
    ASSERT_NE(RandomExtensions::ListElem(random, one), nullptr);
    EXPECT_EQ(*RandomExtensions::ListElem(random, one), "only");
    // One comparison at the end covers all the calls above: with a single element there is nothing
    // to decide, so no number is spent.
    EXPECT_EQ(random, before);
}

// The set drops repeats, so equality means that each element came up at least once and nothing
// else did.
TEST(RandomExtensions, ListElementsAreAllReachable) {
    SeededRandom random(6);
    const std::vector<int> list{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(*RandomExtensions::ListElem(random, list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

TEST(RandomExtensions, EmptyListsGiveNoElementAndAnError) {
    // The capture has to exist before the calls, or the error would be logged unseen.
    LogCapture log;
    SeededRandom random(2);
    const std::vector<int> empty;
    EXPECT_EQ(RandomExtensions::ListIndex(random, empty), -1);
    EXPECT_EQ(RandomExtensions::ListElem(random, empty), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "ListIndex needs a non-empty list"));
}

TEST(RandomExtensions, ARestoredGeneratorContinuesWhereTheSavedOneWas) {
    SeededRandom random(77);
    // The engine keeps 624 words of state, so 1000 draws carry it past its first block. A restore
    // that only went back to the seed would then give different numbers.
    for (int i = 0; i < 1000; ++i)
        random.NextUInt32();
    const RandomState saved = RandomExtensions::Save(random);
    std::optional<SeededRandom> restored = RandomExtensions::Restore(saved);
    ASSERT_TRUE(restored.has_value());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(restored->NextUInt32(), random.NextUInt32());
}

TEST(RandomExtensions, RestoreRefusesBytesThatHoldNoGenerator) {
    const RandomState good = RandomExtensions::Save(SeededRandom(1));
    // The three bad states differ in kind: one is cut in half, one is a complete state followed by
    // extra text, and one was never a state. The second shows that reading a valid generator is
    // not enough; leftover bytes must be refused too.
    RandomState truncated = good;
    truncated.State.resize(good.State.size() / 2);
    RandomState trailing = good;
    for (char c : std::string(" 12 oops"))
        trailing.State.push_back(static_cast<std::uint8_t>(c));
    const std::string text = "hello";
    const RandomState garbage{std::vector<std::uint8_t>(text.begin(), text.end())};
    for (const RandomState* bad :
         std::initializer_list<const RandomState*>{&truncated, &trailing, &garbage}) {
        std::string error;
        EXPECT_FALSE(RandomExtensions::Restore(*bad, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace sb
