#include "engine/render/FrameStats.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

TEST(FrameStatsTest, PercentilesAreNearestRank) {
    struct Case {
        std::vector<double> samples;
        double p, expected;
    };
    const Case cases[] = {
        {{}, 50, 0},
        {{7}, 99, 7},
        {{5, 1, 4, 2, 3}, 50, 3},
        {{5, 1, 4, 2, 3}, 95, 5},
        {{10, 20, 30, 40}, 25, 10},
        {{10, 20, 30, 40}, 26, 20},
    };
    for (Case c : cases)
        EXPECT_EQ(FrameStats::Percentile(c.samples, c.p), c.expected) << c.p << " of " << c.samples.size();
}

// A second of frames gives one summary, of that second alone: its slow frames in the tail, its
// heaviest frame's counts; the next second starts afresh.
TEST(FrameStatsTest, OneSummaryASecondOfThatSecondsFrames) {
    FrameStats stats;
    int summaries = 0;
    std::optional<FrameStatsSummary> last;
    for (int i = 0; i < 100; ++i) {
        RenderStats r;
        r.drawCalls = i == 10 ? 140 : 40;
        r.triangles = i == 20 ? 90000 : 30000;
        // 98 frames of 10 ms, one of 15 and one of 25 that closes the second.
        if (auto s = stats.Add(i < 98 ? 0.010 : i == 98 ? 0.015 : 0.025, r)) {
            ++summaries;
            last = s;
        }
    }
    ASSERT_EQ(summaries, 1);
    EXPECT_EQ(last->frames, 100);
    EXPECT_DOUBLE_EQ(last->p50, 10);
    EXPECT_DOUBLE_EQ(last->p95, 10);
    EXPECT_DOUBLE_EQ(last->p99, 15);
    EXPECT_EQ(last->drawCalls, 140);
    EXPECT_EQ(last->triangles, 90000);
    const auto next = stats.Add(1.5, RenderStats{});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->frames, 1);
    EXPECT_EQ(next->drawCalls, 0);
    EXPECT_NE(last->ToString().find("p99 15.00"), std::string::npos) << last->ToString();
}

} // namespace
} // namespace sb
