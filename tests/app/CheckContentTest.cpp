/*
 * Runs the content check on the game's own content, which must pass, and on copies broken on
 * purpose, whose faults must be named. Each broken copy lives in a temporary folder, where Crates
 * generates section templates and Write puts them over files of the copy. One test reads the
 * report and exit code of RunCheckContent; another asks CheckTemplatesAreWinnable directly and
 * looks at the problems it returns.
 */
#include "app/CheckContentCommand.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "src/playtest/ContentCheck.h"
#include "src/playtest/PlaytestGame.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sb {
namespace {

// Replaces the file's contents if it exists; its folder must already be there. The stream is a
// temporary, closed at the end of the statement, so the text is on file before the check reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A section of crates on a platform over a fall zone, with its group at depth `z`.
std::string Crates(int balls, int crates, float z) {
    // Crates stand 14 to a row, 0.6 apart, from x = -4.0 to 3.8. Crate 14, the fifteenth, starts
    // the next row up at x = -4.0, y = 1.5.
    std::string children;
    for (int i = 0; i < crates; ++i)
        children += std::string(i ? "," : "") + R"({"template": "templates/targets/crate", "name": "Crate_)" +
                    std::to_string(i) + R"(", "position": [)" + std::to_string(-4.0 + 0.6 * (i % 14)) + ", " +
                    std::to_string(0.5 + (i / 14)) + ", 0]}";
    // Used for both the group and the platform, so the crates keep their support at whatever depth
    // is asked for; the fall zone stays where it is.
    const std::string depth = std::to_string(z);
    return R"({"name": "Crates", "components": [{"type": "Section", "ballCount": )" + std::to_string(balls) +
           R"(}], "children": [{"name": "Group", "position": [0, 0, )" + depth +
           R"(], "components": [{"type": "TargetsGroup"}], "children": [)" + children +
           R"(]}, {"template": "templates/structures/platform", "name": "Platform", "position": [0, -0.25, )" +
           depth + R"(], "scale": [10, 0.5, 2]}, {"template": "templates/structures/fall_zone", "name": )" +
           R"("FallZone", "position": [0, -5, 30], "scale": [400, 8, 900]}]})";
}

// Our own content has no fault.
TEST(CheckContent, TheGamesContentPasses) {
    LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent({}, Options{}, out), 0) << out.str();
}

// Every fault is named, not only the first, and any one of them fails the check.
TEST(CheckContent, EveryFaultOfABrokenCopyIsNamed) {
    LogCapture log;
    testing::TempFolder temp;
    const std::filesystem::path dir = temp.Path() / "content";
    // The whole content is copied so that references between files still resolve and the faults
    // found are the ones planted below.
    std::filesystem::copy(SB_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path basic = dir / "templates/sections/basic";
    // Leaves the challenge definition pointing at a section that is gone.
    std::filesystem::remove(dir / "templates/sections/challenges/low_balls_01_0.json");
    // One fault per file: too few balls (1 for 15 crates) at a fair depth, then enough balls but
    // crates behind the cannon at z = -3, then crates too far off at z = 600.
    Write(basic / "crate_row.json", Crates(1, 15, 14));
    Write(basic / "crate_stack.json", Crates(6, 3, -3));
    Write(basic / "pillars.json", Crates(6, 3, 600));
    Options options;
    options.contentDir = dir.string();
    std::ostringstream out;
    EXPECT_EQ(RunCheckContent({}, options, out), 1);
    const std::string report = out.str();
    EXPECT_THAT(report,
                ::testing::HasSubstr("defs/challenges/low_balls_01: /sections/0: "
                                     "'templates/sections/challenges/low_balls_01_0' does not exist"));
    EXPECT_THAT(report, ::testing::HasSubstr("templates/sections/basic/crate_row: 1 balls for 15 targets"));
    EXPECT_THAT(report, ::testing::HasSubstr(
                            "templates/sections/basic/crate_stack: 'Crate_0' stands behind the cannon"));
    EXPECT_THAT(report, ::testing::HasSubstr(
                            "templates/sections/basic/pillars: 'Crate_0' is out of the cannon's reach"));
    // This section's crates are well placed, so its ball count must not bring a placement fault
    // with it.
    EXPECT_THAT(report, ::testing::Not(::testing::HasSubstr("crate_row: 'Crate")));
}

// The expert bot plays templates; one it cannot win (one ball for a wide row of crates) is named,
// one it can is not.
TEST(CheckContent, PlayNamesATemplateTheExpertNeverWins) {
    LogCapture log;
    testing::TempFolder temp;
    const std::filesystem::path dir = temp.Path() / "content";
    std::filesystem::copy(SB_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    // Only this template is replaced; crate_stack stays as the game ships it and serves as the
    // winnable one.
    Write(dir / "templates/sections/basic/crate_row.json", Crates(1, 15, 14));
    const auto content = MakePlaytestContent(dir.string());
    const std::vector<std::string> problems = CheckTemplatesAreWinnable(
        *content, dir.string(),
        {"templates/sections/basic/crate_row", "templates/sections/basic/crate_stack"}, 1);
    // An ASSERT, because the next check reads problems[0].
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_THAT(problems[0],
                ::testing::StartsWith("templates/sections/basic/crate_row: never won by the expert bot"));
}

} // namespace
} // namespace sb
