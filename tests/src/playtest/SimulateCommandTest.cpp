/*
 * Checks the simulate command as a caller meets it, along with the two helpers it leans on. A test
 * fills a plan, runs it against a string stream and judges the outcome by the exit code, the lines
 * printed, the errors captured from the log and the files left on disk. Refusals are expected to
 * print nothing, so the output stream doubles as proof that no run was played. The last two tests
 * need no game: one feeds hand-made results to the difficulty report and checks its sums, the
 * other follows computed launches through time.
 */
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "src/playtest/Ballistics.h"
#include "src/playtest/DifficultyReport.h"
#include "src/playtest/SimulateRun.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <glm/geometric.hpp>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

namespace sb {
namespace {

using ::testing::HasSubstr;

// Sets the content folder and nothing else, so a test states just what it is about. Such a plan is
// itself refused, since it names no level: the first bad-input case relies on that.
SimulatePlan Plan() {
    SimulatePlan p;
    p.contentDir = SB_CONTENT_DIR;
    return p;
}

// Bad arguments: a clear message and the exit code for bad input, before anything is played.
TEST(SimulateCommand, BadInputIsRefusedWithAMessage) {
    // Nothing creates this file; the replay case needs the path to stay empty. The lambda below
    // captures it by reference, so it must outlive the table.
    const std::string missing = (std::filesystem::temp_directory_path() / "sb-no-such-record.jsonl").string();
    struct Case {
        // Applied to a fresh plan, so one case's fault cannot leak into the next.
        std::function<void(SimulatePlan&)> set;
        // Null where the exact text is not pinned here: the exit code, the silence and the single
        // error are still checked.
        const char* message;
    };
    // The numbers sit just past a limit or catch a careless check. 2 levels of 50001 runs make
    // 100002, barely over the cap of 100000. 100001 levels of 100000 runs make 10000100000, which
    // would overflow a 32-bit product. 2 levels of 30000 runs are 60000 and allowed, but two
    // player groups double them to 120000. A NaN reaction compares false with both bounds, so a
    // test for "too small or too large" alone would let it through.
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
        {[](SimulatePlan& p) { p.levels = "0..100000", p.runs = 100000; },
         "simulate: 100001 levels of 100000 runs make 10000100000 runs; at most 100000 in one command"},
        {[](SimulatePlan& p) { p.levels = "0..1", p.runs = 50001; },
         "simulate: 2 levels of 50001 runs make 100002 runs; at most 100000 in one command"},
        {[](SimulatePlan& p) { p.level = 1, p.report = "out/plot.png"; },
         "simulate: --report names the Markdown file and the plot goes beside it as .png; 'out/plot.png' "
         "would be both"},
        {[](SimulatePlan& p) { p.level = 1, p.aimError = -0.1; },
         "simulate: --aim-error must be between 0 and 10 world units"},
        {[](SimulatePlan& p) { p.level = 1, p.reaction = std::nan(""); },
         "simulate: --reaction must be between 0 and 5 seconds"},
        {[](SimulatePlan& p) { p.level = 1, p.runs = 2, p.record = "x"; },
         "simulate: --record keeps one run: give one level and --runs 1"},
        {[](SimulatePlan& p) { p.level = 1, p.players = "expert,novice"; },
         "simulate: --players takes expert and human, comma-separated, not 'novice'"},
        {[](SimulatePlan& p) { p.level = 1, p.players = "human,human"; },
         "simulate: --players names 'human' twice"},
        {[](SimulatePlan& p) { p.levels = "0..1", p.runs = 30000, p.players = "expert,human"; },
         "simulate: 2 player groups make 120000 runs; at most 100000 in one command"},
        {[](SimulatePlan& p) { p.level = 1, p.players = "human", p.record = "x"; },
         "simulate: --players compares groups over many runs; a record or a replay is one run"},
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
        // A capture for each case, so that the count of errors below is this case's own.
        LogCapture log;
        SimulatePlan plan = Plan();
        c.set(plan);
        std::ostringstream out;
        EXPECT_EQ(RunSimulatePlan(plan, out), SIMULATE_BAD_INPUT) << (c.message ? c.message : "");
        EXPECT_EQ(out.str(), "") << "nothing played";
        // Fatal, because the failure text below reads the first error and there must be one to
        // read.
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1u);
        if (c.message) {
            EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.message)) << log.Messages(LogLevel::ERROR).front();
        }
    }
    // The unknown cohort once more, this time for its words: they are matched as a part of the
    // error, which the table's exact comparison could not do.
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
// A level whose boss cannot be drawn is a fault of the content, not a run the bot won.
TEST(SimulateCommand, ALevelWithNoBossToDrawFails) {
    LogCapture log;
    testing::TempFolder temp;
    const std::filesystem::path dir = temp.Path() / "content";
    // The definition is edited below, so the test works on a copy; the other tests read the real
    // folder.
    std::filesystem::copy(SB_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    std::ifstream in(dir / "defs/core.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Matches from the key to the first closing bracket, across line breaks. It holds only while
    // no entry of the list contains a closing bracket itself.
    const std::regex bosses(R"re("bossSections"\s*:\s*\[[^\]]*\])re");
    // With no match the replacement would hand back the text unchanged, and the level would be
    // played with its bosses in place.
    ASSERT_TRUE(std::regex_search(text, bosses));
    // The text was read in full before this opens the same file and empties it. The temporary
    // stream closes at the end of the statement, so the command finds the whole file.
    std::ofstream(dir / "defs/core.json") << std::regex_replace(text, bosses, R"("bossSections": [])");
    SimulatePlan plan = Plan();
    plan.contentDir = dir.string();
    plan.level = 3;
    std::ostringstream out;
    // The plan is well formed, hence a code other than the one for bad input: the fault only shows
    // once the level's sections are drawn.
    EXPECT_EQ(RunSimulatePlan(plan, out), SIMULATE_SETUP_FAILED);
    EXPECT_EQ(out.str(), "");
    const std::vector<std::string> errors = log.Messages(LogLevel::ERROR);
    // Other errors may be logged beside it, but one and the same message must tell both what
    // failed and which pool is to blame.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("nothing can be drawn for section") != std::string::npos &&
               e.find("bossSections") != std::string::npos;
    })) << ::testing::PrintToString(errors);
}

// A run set up and played as the command does tells of nothing gone wrong: what it logs beyond
// information is a fault of the game or of its set-up.
TEST(SimulateCommand, PlayedRunsLogNoErrorAndNoWarning) {
    // Has to stand before the run, or what the set-up logs would be missed.
    LogCapture log;
    SimulatePlan plan = Plan();
    plan.levels = "0..1";
    plan.runs = 2;
    std::ostringstream out;
    ASSERT_EQ(RunSimulatePlan(plan, out), SIMULATE_OK);
    EXPECT_THAT(log.Messages(LogLevel::ERROR), ::testing::IsEmpty());
    EXPECT_THAT(log.Messages(LogLevel::WARNING), ::testing::IsEmpty());
}

// Three levels of two runs give six JSON lines. The report is then read back as text, and its two
// plots are decoded to show that they are real images.
TEST(SimulateCommand, ALevelRangeGivesLinesAndAReport) {
    LogCapture log;
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's folder.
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
        // Lines come level by level: counts 0 to 5 give levels 0, 0, 1, 1, 2, 2, while the seed
        // runs on from 0 to 5 without starting over at each level.
        EXPECT_EQ(j["level"], count / 2);
        EXPECT_EQ(j["seed"], count) << "consecutive runs play consecutive seeds";
        ++count;
    }
    // The loop above would also pass with no lines at all; this is what rules that out.
    EXPECT_EQ(count, 6);
    std::ifstream md(dir / "report.md");
    const std::string text((std::istreambuf_iterator<char>(md)), std::istreambuf_iterator<char>());
    // The link is a bare file name, so report and plot can be moved together.
    EXPECT_THAT(text, HasSubstr("![win rate and balls by level](report.png)"));
    // The plan names no players, and the runs are then counted as the human group's.
    EXPECT_THAT(text, HasSubstr("Player groups: human."));
    EXPECT_THAT(text, HasSubstr("![win rate and game time by level per player group](report_players.png)"));
    EXPECT_THAT(text, HasSubstr("## Table 1: levels, human"));
    EXPECT_THAT(text, HasSubstr("## Table 2: section templates, every group together"));
    EXPECT_THAT(
        text,
        HasSubstr("| level | runs | win rate | balls used / given | machine-gun balls | game time (s) | "
                  "lost most in |"));
    // The line break before the bar ties the match to the start of a row, so the same figures in
    // the middle of another row do not count.
    EXPECT_THAT(text, HasSubstr("\n| 2 | 2 | "));
    EXPECT_THAT(text, HasSubstr("| templates/sections/tutorial/first_shot | 2 | "));
    int w = 0, h = 0, n = 0;
    // Gives null if the file is missing or is no image. The 3 asks for three channels whatever the
    // file holds, and the buffer has to be freed by the caller.
    unsigned char* png = stbi_load((dir / "report.png").string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_GT(w, 100);
    EXPECT_EQ(h, 400);
    stbi_image_free(png);
    png = stbi_load((dir / "report_players.png").string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(h, 640);
    stbi_image_free(png);
    fs::remove_all(dir);
}

// Player groups play the same levels with the same seeds, each line says whose it is, and the
// report gives each group its own table; the expert wins a first level the human may lose.
TEST(SimulateCommand, PlayerGroupsPlayTheSameRunsAndAreReportedApart) {
    LogCapture log;
    testing::TempFolder dir;
    SimulatePlan plan = Plan();
    plan.level = 0;
    plan.runs = 2;
    plan.players = "expert,human";
    // Changes the human group's label too: its runs are listed under their aim and reaction
    // instead of the word human.
    plan.aimError = 0.8;
    plan.report = (dir / "r.md").string();
    std::ostringstream out;
    ASSERT_EQ(RunSimulatePlan(plan, out), SIMULATE_OK);
    std::istringstream lines(out.str());
    std::vector<std::pair<std::string, int>> seen;
    for (std::string line; std::getline(lines, line);) {
        const Json j = Json::parse(line);
        seen.emplace_back(j["players"].get<std::string>(), j["seed"].get<int>());
    }
    using P = std::pair<std::string, int>;
    // The groups play one after the other in the order the plan names them, and each starts again
    // from seed 0, so the same seeds can be compared between groups.
    EXPECT_THAT(seen, ::testing::ElementsAre(P{"expert", 0}, P{"expert", 1}, P{"aim 0.8, reaction 0.25", 0},
                                             P{"aim 0.8, reaction 0.25", 1}));
    std::ifstream md(dir / "r.md");
    const std::string text((std::istreambuf_iterator<char>(md)), std::istreambuf_iterator<char>());
    // The report lists the groups alphabetically, not in the order played: the aim label comes
    // before expert.
    EXPECT_THAT(text, HasSubstr("Player groups: aim 0.8, reaction 0.25, expert."));
    EXPECT_THAT(text, HasSubstr("## Table 1: levels, aim 0.8, reaction 0.25"));
    // The line break pins the end of the title.
    EXPECT_THAT(text, HasSubstr("## Table 2: levels, expert\n"));
    EXPECT_THAT(text, HasSubstr("## Table 3: section templates"));
}

namespace fs = std::filesystem;

// Reads the bytes as they are, which matters because records are cut at exact offsets below. A
// file that cannot be opened gives an empty string.
std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A record is replayed only whole: cut short, emptied or given as something that is not a file, it
// is refused (3 for a malformed record, 2 for no file at all) before anything is played, and at once.
TEST(SimulateCommand, OnlyAWholeRecordIsReplayed) {
    testing::TempFolder temp;
    LogCapture log;
    SimulatePlan record = Plan();
    record.level = 0;
    record.record = (temp / "run.jsonl").string();
    std::ostringstream played;
    ASSERT_EQ(RunSimulatePlan(record, played), SIMULATE_OK) << log.Messages(LogLevel::ERROR).size();
    const std::string whole = Text(temp / "run.jsonl");
    // Makes sure there is an end line to cut away; without it the cases below would prove nothing.
    ASSERT_THAT(whole, HasSubstr("\"end\":{\"won\":"));

    SimulatePlan replay = Plan();
    replay.replay = (temp / "run.jsonl").string();
    std::ostringstream out;
    EXPECT_EQ(RunSimulatePlan(replay, out), SIMULATE_OK);
    // Wall time differs from run to run, so the lines are compared up to that field; what follows
    // it is left out as well.
    const auto beforeWallTime = [](const std::string& line) {
        return line.substr(0, line.find("\"wallTime\""));
    };
    EXPECT_EQ(beforeWallTime(out.str()), beforeWallTime(played.str())) << "the same run";

    // The record ends in a line break, so the search starts one character before it and finds the
    // break that ends the line above. For "a\nb\n", of size 4, it starts at 2, finds 1 and gives
    // 2, the start of "b".
    const std::size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    struct Case {
        std::string text;
        const char* message;
    };
    // In turn: everything but the end line, the header alone, a last line broken off in the
    // middle, and nothing at all.
    const Case cases[] = {
        {whole.substr(0, lastLine), "the record has no end line (cut short?)"},
        {whole.substr(0, whole.find('\n') + 1), "the record has no end line (cut short?)"},
        {whole.substr(0, whole.size() - 10), "not valid JSON"},
        {"", "empty record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::ofstream(temp / "cut.jsonl", std::ios::binary | std::ios::trunc) << c.text;
        // One capture serves the whole test, so earlier errors must go before this case's are
        // counted.
        log.Clear();
        replay.replay = (temp / "cut.jsonl").string();
        std::ostringstream none;
        EXPECT_EQ(RunSimulatePlan(replay, none), SIMULATE_REPLAY_DIVERGED);
        EXPECT_EQ(none.str(), "");
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1u);
        EXPECT_THAT(log.Messages(LogLevel::ERROR).front(),
                    HasSubstr("simulate: the record cannot be replayed: "));
        EXPECT_THAT(log.Messages(LogLevel::ERROR).front(), HasSubstr(c.message));
    }

    // A FIFO nobody writes would hold the command for ever.
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
    log.Clear();
    replay.replay = (temp / "fifo").string();
    std::ostringstream none;
    // Opening a FIFO to read waits for a writer, so a command that did not look at the kind of
    // file first would hang here instead of failing.
    EXPECT_EQ(RunSimulatePlan(replay, none), SIMULATE_BAD_INPUT);
    EXPECT_TRUE(log.Contains(
        LogLevel::ERROR, "simulate: cannot read the record: " + (temp / "fifo").string() + " is not a file"));
}

// A report or a record that cannot be written is a failure with the reason, never a success with an
// empty or cut file; a full disk is /dev/full, reached through a link where each file goes.
TEST(SimulateCommand, AnOutputThatCannotBeWrittenFails) {
    // The device is not found on every platform. Where it exists, each write to it fails as on a
    // full disk.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    struct Case {
        // Must be the very name the command gives the file: the plots' names are derived from the
        // report's, report.md leading to report.png and report_players.png.
        const char* full; // the file that is /dev/full
        std::function<void(SimulatePlan&, const testing::TempFolder&)> set;
    };
    // The first three plans are the same and differ only in which output is the full one, so each
    // of the three writes has to be checked by itself.
    const Case cases[] = {
        {"report.md",
         [](SimulatePlan& p, const testing::TempFolder& t) { p.report = (t / "report.md").string(); }},
        {"report.png",
         [](SimulatePlan& p, const testing::TempFolder& t) { p.report = (t / "report.md").string(); }},
        {"report_players.png",
         [](SimulatePlan& p, const testing::TempFolder& t) { p.report = (t / "report.md").string(); }},
        {"run.jsonl",
         [](SimulatePlan& p, const testing::TempFolder& t) { p.record = (t / "run.jsonl").string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        testing::TempFolder temp;
        // Made before the run: opening the path for writing follows the link to the device.
        fs::create_symlink("/dev/full", temp / c.full);
        LogCapture log;
        SimulatePlan plan = Plan();
        plan.level = 0;
        c.set(plan, temp);
        std::ostringstream out;
        EXPECT_EQ(RunSimulatePlan(plan, out), SIMULATE_BAD_INPUT);
        // Short output may sit in a stream's buffer and fail only when it is flushed, so the
        // reason can be reported only if flushing or closing is checked too.
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, std::string("simulate: cannot write ") +
                                                      (temp / c.full).string() +
                                                      ": No space left on device"));
    }
}

TEST(DifficultyReport, CountsWinsBallsAndWhereRunsWereLost) {
    DifficultyReport report;
    RunResult won;
    won.level = 3;
    won.won = true;
    won.ballsUsed = 6;
    won.machineGunBalls = 5;
    // Each section counts 5 balls given and 3 used, which adds up to the run's 6 used.
    won.sections = {{0, "a", true, 5, 3, 4.0}, {1, "b", true, 5, 3, 6.0}};
    // A copy, so both runs share level 3. Section b is the one not cleared, and 3 and 5 balls make
    // the 8 used.
    RunResult lost = won;
    lost.won = false;
    lost.reason = "out_of_balls";
    lost.ballsUsed = 8;
    lost.machineGunBalls = 0;
    lost.sections = {{0, "a", true, 5, 3, 4.0}, {1, "b", false, 5, 5, 9.0}};
    // Added without a group name, a run is counted as human.
    report.Add(won);
    report.Add(lost);
    RunResult expert = won;
    expert.level = 4;
    expert.sections = {{0, "c", true, 5, 3, 4.0}};
    report.Add(expert, "expert");
    const DifficultyReport::Tally& level = report.Levels().at(3);
    EXPECT_EQ(level.runs, 2);
    // One entry, level 3: the expert's level 4 must not show up here.
    EXPECT_EQ(report.Groups().at("human").size(), 1u);
    EXPECT_EQ(report.Groups().at("expert").at(4).wins, 1);
    EXPECT_EQ(report.Groups().at("human").at(3).lostIn.at("b"), 1);
    EXPECT_DOUBLE_EQ(level.WinRate(), 0.5);
    // Two runs of two sections with 5 balls each make 20.
    EXPECT_DOUBLE_EQ(level.ballsGiven, 20);
    EXPECT_EQ(level.WorstPlace(), "b (1)");
    // Cleared in one run of two. The expert's run only had section c and changes nothing here.
    EXPECT_DOUBLE_EQ(report.Sections().at("b").WinRate(), 0.5);
    // A level's tally counts losses by section, a section's tally by the reason the run ended.
    EXPECT_EQ(report.Sections().at("b").WorstPlace(), "out_of_balls (1)");
    const std::string md = report.Markdown("");
    // The table shows means per run: 6 and 8 balls used give 7.0, 20 given over two runs give
    // 10.0, and 5 and 0 machine-gun balls give 2.5.
    EXPECT_THAT(md, HasSubstr("| 3 | 2 | 50% | 7.0 / 10.0 | 2.5 |"));
    // The hardest section comes first.
    EXPECT_LT(md.find("| b |"), md.find("| a |"));
    // Each group its own table, the expert's holding its level alone.
    EXPECT_LT(md.find("## Table 1: levels, expert"), md.find("| 4 | 1 | 100% |"));
    // Together with the check above, this places the expert's row between the two headings, inside
    // its own table.
    EXPECT_LT(md.find("| 4 | 1 | 100% |"), md.find("## Table 2: levels, human"));
}

// The launch the bot computes reaches its point: followed in time, the flight passes through it.
TEST(Ballistics, TheLaunchReachesThePointLowOrHigh) {
    const Vec3 g(0, -9.81f, 0), origin(0, 0.85f, 1.55f);
    for (const Vec3 target : {Vec3(0, 0.5f, 15), Vec3(-3, 4, 18), Vec3(2.5f, -1, 12)})
        for (bool high : {false, true}) {
            // At one speed a point within reach can usually be hit on two arcs, a flat one and a
            // steep one; the flag picks which, and both are tried.
            const auto launch = SolveLaunch(origin, target, 30, g, high);
            ASSERT_TRUE(launch);
            // The direction has to be of unit length, since it is multiplied by the speed to get
            // the velocity just below.
            EXPECT_NEAR(glm::length(launch->direction), 1.0f, 1e-5f);
            const Vec3 at = PointOnFlight(origin, launch->direction * 30.0f, g, launch->flightTime);
            EXPECT_NEAR(glm::length(at - target), 0.0f, 1e-3f)
                << target.x << " " << target.y << " high " << high;
        }
    // On level ground a speed of 30 carries at most 900 / 9.81, about 92 units, and the small
    // height of the origin adds little.
    EXPECT_FALSE(SolveLaunch(origin, Vec3(0, 0, 200), 30, g)) << "out of reach at that speed";
    // Speed is not the obstacle, as 30 would rise about 46 units. With no horizontal distance
    // there is no heading to aim along, and the solver gives no launch.
    EXPECT_FALSE(SolveLaunch(origin, origin + Vec3(0, 5, 0), 30, g)) << "straight up";
}

} // namespace
} // namespace sb
