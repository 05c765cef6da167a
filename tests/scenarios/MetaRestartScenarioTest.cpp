/*
 * Plays the game twice on one data folder and compares what it saves and dumps, to show that
 * progress outlives the process. Each level is first composed by a separate command to learn its
 * section count, from which a timed script of controller calls is written. The first run plays
 * that script and leaves saved_data.json; the second only dumps and quits. Its state must
 * therefore come from the file, so the order of the two runs matters.
 */
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace sb {
namespace {

using namespace scenario;

// The inventory is saved as two parallel arrays, so the index of the matching key picks the value.
// A category with no key counts as 0, the same as an empty one.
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
    const ScenarioFolder dir("meta-restart");
    // A cohort that replays the same layout until it is won, so the kept seed is the one prepared.
    const std::string common = "--headless --cohort replay_levels";

    GameRun run;
    std::ofstream script(dir / "win3.jsonl");
    double at = 0.5;
    for (int level = 0; level < 3; ++level) {
        run = dir.Run("compose --level " + std::to_string(level) + " --seed 1");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Parsing without exceptions turns bad output into a value that is not an object, so the
        // assertion below can print it.
        const Json composed = Json::parse(run.output, nullptr, false);
        ASSERT_TRUE(composed.is_object()) << run.output;
        const int sections = composed["sectionCount"].get<int>();
        script << R"({"at": )" << at << R"(, "do": "call", "type": "AppController", "method": "Go"})"
               << "\n";
        at += 1.3;
        for (int s = 0; s < sections; ++s, at += 3.5)
            script << R"({"at": )" << at
                   << R"(, "do": "call", "type": "CoreController", "method": "SectionEnded"})"
                   << "\n";
        // The loop steps 3.5 past the last section. With two sections in the first level they end
        // at 1.8 and 5.3 and the loop leaves 8.8; this brings the clock back to 5.8.
        at -= 3.0;
        script << R"({"at": )" << at
               << R"(, "do": "call", "type": "AppController", "method": "ApplyPendingCurrency"})"
               << "\n";
        script << R"({"at": )" << at + 0.1 << R"(, "do": "call", "type": "AppController", "method": "Quit"})"
               << "\n";
        at += 0.6;
    }
    script << R"({"at": )" << at << R"(, "do": "dump", "type": "CoreController"})"
           << "\n";
    script << R"({"at": )" << at + 0.1 << R"(, "do": "quit"})"
           << "\n";
    // Flushes the script to disk before the game reads it.
    script.close();

    run = dir.Run(common + " --script " + (dir / "win3.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 1u) << run.output;
    const Json first = dir.ReadJson("data/saved_data.json");
    ASSERT_TRUE(first.is_object()) << run.output;
    EXPECT_EQ(Count(first, 11), 3) << "three levels won";
    EXPECT_GT(Count(first, 10), 0) << "a best score";
    EXPECT_GT(Count(first, 0), 0) << "currency banked from the bonus section";
    // A zero here would let the seed comparisons below pass on a value never set.
    EXPECT_GT(first["lastLevelSeed"].get<int>(), 0);
    EXPECT_EQ(run.dumps[0]["fields"]["CurrentLevelIdx"], 3);
    EXPECT_EQ(run.dumps[0]["fields"]["levelSeed"], first["lastLevelSeed"]);

    std::ofstream again(dir / "again.jsonl");
    again << R"({"at": 0.5, "do": "dump", "type": "CoreController"})"
          << "\n"
          << R"({"at": 0.6, "do": "quit"})"
          << "\n";
    again.close();
    run = dir.Run(common + " --script " + (dir / "again.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 1u) << run.output;
    EXPECT_EQ(run.dumps[0]["fields"]["CurrentLevelIdx"], 3) << "the next level is prepared";
    EXPECT_EQ(run.dumps[0]["fields"]["levelSeed"], first["lastLevelSeed"])
        << "with the seed it was left with";
    const Json second = dir.ReadJson("data/saved_data.json");
    for (int category : {0, 10, 11})
        EXPECT_EQ(Count(second, category), Count(first, category)) << "inventory category " << category;
    EXPECT_EQ(second["lastLevelSeed"], first["lastLevelSeed"]);
}

} // namespace
} // namespace sb
