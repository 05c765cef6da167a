/*
 * Covers the simulate command from its arguments to its report, along with two parts it builds on.
 * RunSimulatePlan is called with a filled plan and an output stream: refused plans must log one
 * error and write nothing, while a good plan writes one JSON line per run and, when asked, a
 * Markdown report with a plot. DifficultyReport is then fed hand-made results so its tallies can
 * be checked by arithmetic, and the launch solver is checked by following the flight it proposes.
 */
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "src/playtest/Ballistics.h"
#include "src/playtest/DifficultyReport.h"
#include "src/playtest/SimulateRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sb {
namespace {

using ::testing::HasSubstr;

// A plan with only the content folder set. It is refused as it stands, as the first bad-input case
// shows, so each test adds a level, a range or a replay.
SimulatePlan Plan() {
    SimulatePlan p;
    p.contentDir = SB_CONTENT_DIR;
    return p;
}

// Bad arguments: a clear message and the exit code for bad input, before anything is played.
TEST(SimulateCommand, BadInputIsRefusedWithAMessage) {
    const std::string missing = (std::filesystem::temp_directory_path() / "sb-no-such-record.jsonl").string();
    // Each case changes one fresh plan. A null message means the text is not compared in the loop,
    // only the exit code, the empty output and the single error.
    struct Case {
        std::function<void(SimulatePlan&)> set;
        const char* message;
    };
    const Case cases[] = {
        {[](SimulatePlan&) {}, "simulate: --level N or --levels A..B is required"},
        {[](SimulatePlan& p) { p.level = -1; }, "simulate: --level must be between 0 and 100000"},
        {[](SimulatePlan& p) { p.levels = "3..1"; },
         "simulate: --levels wants A..B with 0 <= A <= B <= 100000, not '3..1'"},
        {[](SimulatePlan& p) { p.levels = "a..b"; },
         "simulate: --levels wants A..B with 0 <= A <= B <= 100000, not 'a..b'"},
        {[](SimulatePlan& p) { p.level = 1, p.levels = "1..2"; },
         "simulate: give --level or --levels, not both"},
        {[](SimulatePlan& p) { p.level = 1, p.seed = 1ll << 40; },
         "simulate: --seed must be a 32-bit signed integer"},
        {[](SimulatePlan& p) { p.level = 1, p.runs = 0; }, "simulate: --runs must be between 1 and 100000"},
        {[](SimulatePlan& p) { p.level = 1, p.botSeed = -4; },
         "simulate: --bot-seed must be between 0 and 4294967295"},
        {[](SimulatePlan& p) { p.level = 1, p.runs = 2, p.record = "x"; },
         "simulate: --record keeps one run: give one level and --runs 1"},
        {[](SimulatePlan& p) { p.level = 1, p.cohort = "nobody"; }, nullptr},
        {[](SimulatePlan& p) { p.level = 1, p.section = "templates/targets/crate"; },
         "simulate: no section template 'templates/targets/crate'"},
        {[&](SimulatePlan& p) { p.replay = missing; }, nullptr},
        {[](SimulatePlan& p) { p.replay = "x", p.level = 2; },
         "simulate: --replay takes its level, seeds and section from the record; give it alone"},
        {[](SimulatePlan& p) { p.level = 1, p.contentDir = "/no/such/content"; },
         "simulate: no content folder at /no/such/content"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one error below belongs to that case alone.
        LogCapture log;
        SimulatePlan plan = Plan();
        c.set(plan);
        std::ostringstream out;
        EXPECT_EQ(RunSimulatePlan(plan, out), SIMULATE_BAD_INPUT) << (c.message ? c.message : "");
        // Runs are reported on this stream, so an empty one shows that the refusal came before any
        // play.
        EXPECT_EQ(out.str(), "") << "nothing played";
        // Has to be an ASSERT: the lines below read the first message, which must exist.
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1u);
        if (c.message) {
            EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.message)) << log.Messages(LogLevel::ERROR).front();
        }
    }
    // The unknown cohort is run again on its own because its message goes on to list the known
    // names; only the start of that list is compared.
    LogCapture log;
    SimulatePlan plan = Plan();
    plan.level = 1;
    plan.cohort = "nobody";
    std::ostringstream out;
    RunSimulatePlan(plan, out);
    EXPECT_THAT(log.Messages(LogLevel::ERROR).front(),
                HasSubstr("unknown cohort 'nobody' (known: canon_right"));
}

// Levels played into a report: one JSON line a run, a Markdown table per level and per section,
// and the plot beside it.
TEST(SimulateCommand, ALevelRangeGivesLinesAndAReport) {
    LogCapture log;
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("sb-report-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SimulatePlan plan = Plan();
    plan.levels = "0..2";
    plan.runs = 2;
    plan.report = (dir / "report.md").string();
    std::ostringstream out;
    ASSERT_EQ(RunSimulatePlan(plan, out), SIMULATE_OK);
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const Json j = Json::parse(line);
        EXPECT_EQ(j["level"], count / 2);
        EXPECT_EQ(j["seed"], count) << "consecutive runs play consecutive seeds";
        ++count;
    }
    EXPECT_EQ(count, 6);
    std::ifstream md(dir / "report.md");
    const std::string text((std::istreambuf_iterator<char>(md)), std::istreambuf_iterator<char>());
    // The link holds a bare file name, so the report and its plot can be moved together.
    EXPECT_THAT(text, HasSubstr("![win rate and balls by level](report.png)"));
    EXPECT_THAT(text,
                HasSubstr("| level | runs | win rate | balls used / given | game time (s) | lost most in |"));
    // The leading line break ties the match to the start of a table row: level 2, two runs.
    EXPECT_THAT(text, HasSubstr("\n| 2 | 2 | "));
    EXPECT_THAT(text, HasSubstr("| templates/sections/tutorial/first_shot | 2 | "));
    int w = 0, h = 0, n = 0;
    // Decoding the plot proves that it is a real image and not just a file that exists. The height
    // is fixed, while the width is only given a lower bound.
    unsigned char* png = stbi_load((dir / "report.png").string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_GT(w, 100);
    EXPECT_EQ(h, 320);
    stbi_image_free(png);
    fs::remove_all(dir);
}

TEST(DifficultyReport, CountsWinsBallsAndWhereRunsWereLost) {
    DifficultyReport report;
    RunResult won;
    won.level = 3;
    won.won = true;
    won.ballsUsed = 6;
    // In each section the first number after the flag is the balls given and the next the balls
    // used: 5 and 3 here, so this run was given 10 and used 6.
    won.sections = {{0, "a", true, 5, 3, 4.0}, {1, "b", true, 5, 3, 6.0}};
    // Starts as a copy of the won run, so both fall under level 3; section b then becomes a loss
    // with all 5 balls used.
    RunResult lost = won;
    lost.won = false;
    lost.reason = "out_of_balls";
    lost.ballsUsed = 8;
    lost.sections = {{0, "a", true, 5, 3, 4.0}, {1, "b", false, 5, 5, 9.0}};
    report.Add(won);
    report.Add(lost);
    const DifficultyReport::Tally& level = report.Levels().at(3);
    EXPECT_EQ(level.runs, 2);
    EXPECT_DOUBLE_EQ(level.WinRate(), 0.5);
    EXPECT_DOUBLE_EQ(level.ballsGiven, 20);
    // For a level the worst place is the section where runs were lost, with the number of losses;
    // for a section, below, it is the reason of the loss.
    EXPECT_EQ(level.WorstPlace(), "b (1)");
    EXPECT_DOUBLE_EQ(report.Sections().at("b").WinRate(), 0.5);
    EXPECT_EQ(report.Sections().at("b").WorstPlace(), "out_of_balls (1)");
    const std::string md = report.Markdown("");
    // Balls are averages per run: 6 + 8 used gives 7.0, and 20 given gives 10.0.
    EXPECT_THAT(md, HasSubstr("| 3 | 2 | 50% | 7.0 / 10.0 |"));
    // The hardest section comes first.
    EXPECT_LT(md.find("| b |"), md.find("| a |"));
}

// The launch the bot computes reaches its point: followed in time, the flight passes through it.
TEST(Ballistics, TheLaunchReachesThePointLowOrHigh) {
    const Vec3 g(0, -9.81f, 0), origin(0, 0.85f, 1.55f);
    // The points lie level with the launch or nearly so, above it to one side, and below it to the
    // other, and each is tried with the low and the high arc.
    for (const Vec3 target : {Vec3(0, 0.5f, 15), Vec3(-3, 4, 18), Vec3(2.5f, -1, 12)})
        for (bool high : {false, true}) {
            const auto launch = SolveLaunch(origin, target, 30, g, high);
            ASSERT_TRUE(launch);
            // The direction must have unit length, because the flight below multiplies it by the
            // speed of 30.
            EXPECT_NEAR(glm::length(launch->direction), 1.0f, 1e-5f);
            const Vec3 at = PointOnFlight(origin, launch->direction * 30.0f, g, launch->flightTime);
            EXPECT_NEAR(glm::length(at - target), 0.0f, 1e-3f)
                << target.x << " " << target.y << " high " << high;
        }
    // At speed 30 the reach on level ground is about 900 / 9.81, or 92, so a point 200 away has no
    // solution.
    EXPECT_FALSE(SolveLaunch(origin, Vec3(0, 0, 200), 30, g)) << "out of reach at that speed";
    // Speed is not the obstacle here, as 30 would climb about 46; a point directly overhead is
    // refused all the same.
    EXPECT_FALSE(SolveLaunch(origin, origin + Vec3(0, 5, 0), 30, g)) << "straight up";
}

} // namespace
} // namespace sb
