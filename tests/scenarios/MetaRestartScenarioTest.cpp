/*
 * Plays three levels in the real game binary, starts it again on the same data folder and checks
 * that the career carried over. The test writes a timed script of JSON lines, RunBinary runs the
 * game with it and collects the JSON it prints, and ReadJson and Count look into the saved record.
 * The order matters: the first run creates the save that the second one loads, and the values read
 * after the first are what the second is measured against.
 */
#include "engine/assets/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sb {
namespace {

namespace fs = std::filesystem;

// Runs the game binary; returns its exit code and fills `dumps` with its JSON lines.
int RunBinary(const std::string& args, std::vector<Json>& dumps, std::string& output) {
    // Errors are merged into the same stream, so a failed assertion that prints the output shows
    // them too.
    const std::string command = std::string(SB_GAME_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer{};
    output.clear();
    // A line longer than the buffer arrives in pieces. Joining everything first and splitting
    // afterwards keeps long dumps whole.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    dumps.clear();
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        const std::string line =
            output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Log lines are passed over, and a line that starts like JSON but does not parse is
        // discarded without an exception.
        if (!line.empty() && line[0] == '{')
            if (Json j = Json::parse(line, nullptr, false); !j.is_discarded())
                dumps.push_back(std::move(j));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A game killed by a signal has no exit code and gives -1, so comparing with 0 catches crashes
    // as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that is absent or malformed gives a discarded value instead of throwing; the is_object
// check on the first record catches that.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// The inventory is stored as two parallel lists, so the key found at position i has its amount at
// position i of values. A category that is not listed counts as 0.
std::int64_t Count(const Json& record, int category) {
    const Json& inventory = record["inventory"];
    for (std::size_t i = 0; i < inventory["keys"].size(); ++i)
        if (inventory["keys"][i]["type"] == category)
            return inventory["values"][i].get<std::int64_t>();
    return 0;
}

// A fresh data folder, three levels won by script (every section cleared through the core
// controller, the run's currency banked as the level-cleared panel does), the game quit and started
// again: the career is where it was left.
TEST(MetaScenario, TheCareerSurvivesARestart) {
    // The process id keeps runs at the same time apart, and the removal clears what an earlier
    // process with that id left.
    const fs::path dir = fs::temp_directory_path() / ("sb-meta-restart-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A cohort that replays the same layout until it is won, so the kept seed is the one prepared.
    const std::string common = "--headless --cohort replay_levels --data-dir " + (dir / "data").string();

    std::vector<Json> dumps;
    std::string output;
    std::ofstream script(dir / "win3.jsonl");
    double at = 0.5;
    for (int level = 0; level < 3; ++level) {
        // Composing the level beforehand tells how many sections the script has to end. The whole
        // output is parsed as one JSON value here, not taken from the dumps.
        ASSERT_EQ(RunBinary("compose --level " + std::to_string(level) + " --seed 1", dumps, output), 0)
            << output;
        const Json composed = Json::parse(output, nullptr, false);
        ASSERT_TRUE(composed.is_object()) << output;
        const int sections = composed["sectionCount"].get<int>();
        script << R"({"at": )" << at << R"(, "do": "call", "type": "AppController", "method": "Go"})"
               << "\n";
        at += 1.3;
        for (int s = 0; s < sections; ++s, at += 3.5)
            script << R"({"at": )" << at
                   << R"(, "do": "call", "type": "CoreController", "method": "SectionEnded"})"
                   << "\n";
        // The loop leaves the time 3.5 after the last section ended, so this sets it to 0.5 after.
        // With two sections and a start at 0.5, they end at 1.8 and 5.3, the currency is banked at
        // 5.8 and the next level starts at 6.4.
        at -= 3.0;
        script << R"({"at": )" << at
               << R"(, "do": "call", "type": "AppController", "method": "ApplyPendingCurrency"})"
               << "\n";
        // This leaves the level, not the program: the next level's Go follows in the same run, and
        // the separate quit action ends the game.
        script << R"({"at": )" << at + 0.1 << R"(, "do": "call", "type": "AppController", "method": "Quit"})"
               << "\n";
        at += 0.6;
    }
    script << R"({"at": )" << at << R"(, "do": "dump", "type": "CoreController"})"
           << "\n";
    script << R"({"at": )" << at + 0.1 << R"(, "do": "quit"})"
           << "\n";
    // Closing flushes the script to disk before the game opens it.
    script.close();

    ASSERT_EQ(RunBinary(common + " --script " + (dir / "win3.jsonl").string(), dumps, output), 0) << output;
    ASSERT_EQ(dumps.size(), 1u) << output;
    const Json first = ReadJson(dir / "data" / "saved_data.json");
    ASSERT_TRUE(first.is_object()) << output;
    EXPECT_EQ(Count(first, 11), 3) << "three levels won";
    EXPECT_GT(Count(first, 10), 0) << "a best score";
    EXPECT_GT(Count(first, 0), 0) << "currency banked from the bonus section";
    EXPECT_GT(first["lastLevelSeed"].get<int>(), 0);
    // Levels 0, 1 and 2 were won, so 3 is next.
    EXPECT_EQ(dumps[0]["fields"]["CurrentLevelIdx"], 3);
    EXPECT_EQ(dumps[0]["fields"]["levelSeed"], first["lastLevelSeed"]);

    std::ofstream again(dir / "again.jsonl");
    again << R"({"at": 0.5, "do": "dump", "type": "CoreController"})"
          << "\n"
          << R"({"at": 0.6, "do": "quit"})"
          << "\n";
    again.close();
    // RunBinary clears the dumps before filling them, so entry 0 below belongs to this second run.
    ASSERT_EQ(RunBinary(common + " --script " + (dir / "again.jsonl").string(), dumps, output), 0) << output;
    ASSERT_EQ(dumps.size(), 1u) << output;
    EXPECT_EQ(dumps[0]["fields"]["CurrentLevelIdx"], 3) << "the next level is prepared";
    EXPECT_EQ(dumps[0]["fields"]["levelSeed"], first["lastLevelSeed"]) << "with the seed it was left with";
    // Read again after the second exit, so a restart that overwrote the record with fresh values
    // would show up here.
    const Json second = ReadJson(dir / "data" / "saved_data.json");
    for (int category : {0, 10, 11})
        EXPECT_EQ(Count(second, category), Count(first, category)) << "inventory category " << category;
    EXPECT_EQ(second["lastLevelSeed"], first["lastLevelSeed"]);
    fs::remove_all(dir);
}

} // namespace
} // namespace sb
