// A script's "call" with arguments, on the real game.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace sb {
namespace {

using namespace scenario;
using ::testing::HasSubstr;

constexpr std::int64_t TicksPerSecond = 10'000'000;
// The Unix epoch on a tick count starting at year 1: 62,135,596,800 seconds times TicksPerSecond.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

TEST(ScriptCall, ArgumentsReachTheMethod) {
    const ScenarioFolder dir("script-call");
    std::ofstream(dir / "next_event.jsonl")
        << R"({"at": 0.2, "do": "call", "type": "ChallengeEventsController", "method": "NextEventIn", "args": [3600]})"
           "\n"
           R"({"at": 0.3, "do": "dump", "type": "ChallengeEventsController"})"
           "\n";
    // With the clock stopped, the event that ends in an hour began 23 hours before now.
    const std::int64_t now = 1805068740;
    // --now must equal the constant above. The call comes 0.2 seconds into the script, and rate 0
    // keeps that delay out of the exact comparison below.
    const GameRun run = dir.RunScript((dir / "next_event.jsonl").string(), "--now 1805068740 --clock-rate 0");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Ending in 3600 seconds after lasting 24 hours puts the start 82,800 seconds before now, at
    // 1804985940 in Unix time.
    EXPECT_EQ(run.Dump("ChallengeEventsController")["fields"]["currentEventStartTicks"],
              UnixEpochTicks + (now - 23 * 3600) * TicksPerSecond);
}

TEST(ScriptCall, ArgumentsThatDoNotFitFailTheCommand) {
    const ScenarioFolder dir("script-call-bad");
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    // Code 2 marks arguments refused while the script is read, whatever the method; code 3 marks
    // those that read well but don't fit this method's single int32. So 1e12 is a valid number
    // that fails only at the call, while 18446744073709551615, one past what 64 unsigned bits can
    // add to, is refused on reading.
    const Case cases[] = {
        {R"(["soon"])", 3,
         "script line 1: ChallengeEventsController.NextEventIn argument 1 must be a number "
         "(int32), not \"soon\""},
        {R"([])", 3, "script line 1: ChallengeEventsController.NextEventIn takes 1 argument (int32), not 0"},
        {R"([1, 2])", 3, "takes 1 argument (int32), not 2"},
        {R"([1e12])", 3, "must be a whole number from -2147483648 to 2147483647 (int32), not 1000000000000"},
        {R"({"seconds": 1})", 2, "call.jsonl:1: \"args\" must be a list of numbers, strings and booleans"},
        {R"([null])", 2, "call.jsonl:1: \"args\" holds numbers, strings and booleans, not null"},
        {R"([[1]])", 2, "not [1]"},
        {R"([18446744073709551615])", 2, "not 18446744073709551615"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, and the temporary stream closes it before the run
        // reads it.
        std::ofstream(dir / "call.jsonl", std::ios::trunc)
            << R"({"do": "call", "type": "ChallengeEventsController", "method": "NextEventIn", "args": )"
            << c.args << "}\n";
        const GameRun run = dir.RunScript((dir / "call.jsonl").string());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.args;
    }
}

} // namespace
} // namespace sb
