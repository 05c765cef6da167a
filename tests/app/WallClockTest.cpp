// The testers' wall clock: what --now reads, and how it moves with the run.
#include "app/WallClock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>

namespace sb {
namespace {

// The process's time zone for a test, put back after it.
struct ResetZone {
    ~ResetZone() { tzset(); }
};
struct Zone : ResetZone {
    explicit Zone(const char* name) : env("TZ", name) { tzset(); }
    testing::ScopedEnv env;
};

TEST(ParseNow, ReadsIsoTimesWithTheirZonesAndUnixSeconds) {
    struct Case {
        const char* text;
        std::int64_t unix;
    };
    const Case cases[] = {
        {"1804809600", 1804809600},
        {"0", 0},
        {"2027-03-14T23:59:30Z", 1805068770},
        {"2027-03-14 23:59:30Z", 1805068770},
        {"2027-03-14T23:59Z", 1805068740},
        {"2027-03-15T01:29:30+01:30", 1805068770},
        {"2027-03-14T18:59:30-0500", 1805068770},
        {"2028-02-29T00:00:00Z", 1835395200},
        {"9999-12-31T23:59:59Z", MaxNowUnixSeconds},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseNow(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.unix) << c.text;
    }
}

TEST(ParseNow, ATimeWithNoZoneIsTheDevicesLocalTime) {
    const Zone zone("America/New_York");
    EXPECT_EQ(ParseNow("2027-03-14T18:59:30"), 1805065170); // summer time since 2 am: UTC-4
    EXPECT_EQ(ParseNow("2027-01-14T18:59:30"), 1799971170); // winter: UTC-5
    // That day's midnight was still winter time.
    EXPECT_EQ(ParseNow("2027-03-14"), ParseNow("2027-03-14T05:00:00Z"));
}

TEST(ParseNow, RefusesWhatIsNoTimeOrNoDay) {
    for (const char* text : {"", "yesterday", "-5", "1e9", "2027-13-01", "2027-02-29", "2027-04-31",
                             "2027-03-14T24:00Z", "2027-03-14T23:60Z", "2027-03-14T23:59:60Z", "2027-3-14",
                             "2027-03-14T23:59:30+25:00", "2027-03-14T23:59:30Zulu", "2027-03-14T23",
                             "1969-12-31T23:59:59Z", "10000-01-01", "99999999999999", "2027-03-14x"})
        EXPECT_FALSE(ParseNow(text)) << text;
}

TEST(ShiftedClock, StartsAtItsTimeAndMovesRateTimesTheRunsSeconds) {
    double elapsed = 0;
    ShiftedClock clock(1805068770, 60);
    EXPECT_EQ(clock.UtcUnixSeconds(), 1805068770) << "no source yet: the start";
    clock.SetElapsedSource([&] { return elapsed; });
    elapsed = 0.5;
    EXPECT_EQ(clock.UtcUnixSeconds(), 1805068800);
    EXPECT_EQ(clock.UtcNow(), (DateTime{2027, 3, 15, 0, 0, 0}));
    elapsed = 10;
    EXPECT_EQ(clock.UtcUnixSeconds(), 1805069370);

    ShiftedClock frozen(1805068770, 0);
    frozen.SetElapsedSource([&] { return elapsed; });
    EXPECT_EQ(frozen.UtcUnixSeconds(), 1805068770);

    // A day of run at the fastest rate ends on the last second the saved dates can hold.
    ShiftedClock fast(MaxNowUnixSeconds - 10, MaxClockRate);
    fast.SetElapsedSource([] { return 86400.0; });
    EXPECT_EQ(fast.UtcUnixSeconds(), MaxNowUnixSeconds);
}

TEST(ShiftedClock, LocalTimeIsTheDevicesZoneAtTheShiftedInstant) {
    const Zone zone("Europe/Paris");
    ShiftedClock clock(1805068770, 1); // 2027-03-14T23:59:30Z
    EXPECT_EQ(clock.LocalNow(), (DateTime{2027, 3, 15, 0, 59, 30}));
}

} // namespace
} // namespace sb
