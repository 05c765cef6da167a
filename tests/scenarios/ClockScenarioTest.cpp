// The wall clock from the command line: days of play and challenge events tested from outside.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace sb {
namespace {

using namespace scenario;

// The saved dates count ticks of 100 ns from the year 1.
constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

std::int64_t Ticks(std::int64_t unixSeconds) {
    return UnixEpochTicks + unixSeconds * TicksPerSecond;
}

TEST(Clock, AFastClockCrossesMidnightAndAChallengeEventsEnd) {
    const ScenarioFolder dir("clock-midnight");
    // 2027-03-14T23:59:00Z; the wall clock runs two hours a second of the run.
    const std::int64_t start = 1805068740;
    const GameRun run =
        dir.RunScript("clock_midnight.jsonl", "--now 2027-03-14T23:59:00Z --clock-rate 7200", "TZ=UTC");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The event drawn on the first frame began at --now, and still runs a moment before a day is over.
    const Json& first = run.DumpAt(0.2, "ChallengeEventsController");
    EXPECT_EQ(first["fields"]["currentEventStartTicks"], Ticks(start));
    const Json& before = run.DumpAt(11.9, "ChallengeEventsController");
    EXPECT_EQ(before["fields"]["currentEventStartTicks"], Ticks(start));
    EXPECT_EQ(before["fields"]["CurrentEventChallenge"], first["fields"]["CurrentEventChallenge"]);
    // 12 s in, a day has passed: the next event starts where the first ended.
    const Json& after = run.DumpAt(12.1, "ChallengeEventsController");
    EXPECT_EQ(after["fields"]["currentEventStartTicks"], Ticks(start) + TicksPerDay);

    const Json record = dir.ReadJson("data/saved_data.json");
    // The run began after midnight: the 15th is a second day in a row.
    EXPECT_EQ(record["consecutiveDays"]["daysInRow"], 2);
    EXPECT_EQ(record["consecutiveDays"]["lastDayStartTime"], Ticks(start + 60));
    EXPECT_EQ(record["challengeEvent"]["currentEventStartDate"], Ticks(start) + TicksPerDay);
}

TEST(Clock, AStoppedClockKeepsTheDayAndAClockTimeWithoutZoneIsLocal) {
    const ScenarioFolder dir("clock-stopped");
    // 23:59:00 in Paris is 22:59:00 UTC: the day never ends while the clock stands still.
    const GameRun run =
        dir.RunScript("clock_midnight.jsonl", "--now 2027-03-14T23:59:00 --clock-rate 0", "TZ=Europe/Paris");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::int64_t start = 1805068740 - 3600;
    EXPECT_EQ(run.DumpAt(12.1, "ChallengeEventsController")["fields"]["currentEventStartTicks"],
              Ticks(start));
    const Json record = dir.ReadJson("data/saved_data.json");
    EXPECT_EQ(record["consecutiveDays"]["daysInRow"], 1);
    // Local midnight that began the 14th, as the wall shows it.
    EXPECT_EQ(record["consecutiveDays"]["lastDayStartTime"], Ticks(start - (23 * 3600 + 59 * 60) + 3600));
}

TEST(Clock, BadTimesAndRatesAreRefusedWithExitCode2) {
    const ScenarioFolder dir("clock-bad");
    const char* cases[][2] = {
        {"--now 2027-02-30", "--now: a time as 2027-03-14T23:59:30Z"},
        {"--now tomorrow", "not 'tomorrow'"},
        {"--now 1e9", "--now"},
        {"--clock-rate -2", "--clock-rate: '-2' is not a number from 0 to 1000000"},
        {"--clock-rate inf", "--clock-rate"},
        {"simulate --level 0 --now x", "--now"},
    };
    for (const auto& [args, message] : cases) {
        const GameRun run = dir.Run(std::string("--headless --frames 1 ") + args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr(message)) << args;
    }
}

} // namespace
} // namespace sb
