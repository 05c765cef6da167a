// The command line: options of the game before or after a sub-command, and what is not known named.
#include "tests/scenarios/support/ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace sb {
namespace {

using namespace scenario;
using ::testing::HasSubstr;

TEST(CommandLine, TheGamesOptionsMayFollowASubCommand) {
    const ScenarioFolder dir("command-line");
    const std::string content = std::string(" --content ") + SB_CONTENT_DIR;
    // The three command lines carry the same level, seed, log level and content folder, and only
    // the place of the sub-command among them changes. Any difference in output therefore comes
    // from the order alone.
    const std::string orders[] = {
        "compose --level 3 --seed 1 --log-level warning" + content,
        "--log-level warning compose --level 3" + content + " --seed 1",
        "--log-level warning" + content + " compose --seed 1 --level 3",
    };
    std::string first;
    for (const std::string& args : orders) {
        const GameRun run = dir.Run(args);
        EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr("\"sections\"")) << args;
        EXPECT_EQ(run.output.find("[info]"), std::string::npos) << "--log-level applies: " << args;
        // The first output becomes the reference for the other two. It cannot be empty unnoticed,
        // since the check for "sections" above would already have failed.
        if (first.empty())
            first = run.output;
        EXPECT_EQ(run.output, first) << args;
    }
    const GameRun simulated = dir.Run("simulate --level 0 --seed 0 --log-level error" + content);
    EXPECT_EQ(simulated.exitCode, 0) << simulated.output;
    // This must stop the test on failure, because the next line reads the first dump.
    ASSERT_EQ(simulated.dumps.size(), 1u) << simulated.output;
    EXPECT_EQ(simulated.dumps[0]["level"], 0);
}

TEST(CommandLine, UnknownOptionsAndStrayWordsAreNamedWithExitCode2) {
    const ScenarioFolder dir("command-line-unknown");
    struct Case {
        std::string args;
        std::string message;
    };
    // In the third case --speed is unknown, so the 3 after it is not taken as its value and is
    // reported as a stray argument. Both unknown options are gathered on one line in the order
    // given, with the stray word on the next.
    const Case cases[] = {
        {"--headless --frames 1 --bogus", "Unknown option: --bogus"},
        {"compose --level 3 --seed 1 --bogus", "Unknown option: --bogus"},
        {"simulate --level 0 --speed 3 --fast", "Unknown options: --speed --fast\nUnexpected argument: 3"},
        {"--headless --frames 1 stray", "Unexpected argument: stray"},
        // A known option after a sub-command still checks its value.
        {"compose --level 3 --seed 1 --log-level loud", "--log-level"},
    };
    for (const Case& c : cases) {
        const GameRun run = dir.Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.args;
    }
}

} // namespace
} // namespace sb
