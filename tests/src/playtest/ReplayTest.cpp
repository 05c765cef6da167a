#include "engine/base/Log.h"
#include "src/playtest/InputLog.h"
#include "src/playtest/Simulation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace sb {
namespace {

Json WithoutWallTime(const RunResult& r) {
    Json j = r.ToJson();
    j.erase("wallTime");
    return j;
}

// A record of a run, played again, gives the same run frame for frame: the same checkpoints
// (frame, score, balls at every section's end) and the same result.
TEST(Replay, ARecordedRunPlaysAgainTheSame) {
    LogCapture log;
    InputLog record;
    SimulationRequest request{.contentDir = SB_CONTENT_DIR, .level = 4, .seed = 78, .botSeed = 5};
    request.record = &record;
    std::string error;
    const auto original = Simulate(request, error);
    ASSERT_TRUE(original) << error;
    ASSERT_FALSE(record.entries.empty());
    ASSERT_FALSE(record.checkpoints.empty());

    // Through the file format, as the command does it.
    std::stringstream file;
    record.Write(file);
    InputLog read;
    ASSERT_TRUE(read.Read(file, "run.jsonl", error)) << error;
    EXPECT_EQ(read.entries.size(), record.entries.size());

    SimulationRequest again{.contentDir = SB_CONTENT_DIR};
    again.replay = &read;
    const auto replayed = Simulate(again, error);
    ASSERT_TRUE(replayed) << error;
    EXPECT_EQ(replayed->checkpoints, original->checkpoints);
    EXPECT_EQ(WithoutWallTime(*replayed), WithoutWallTime(*original));
    EXPECT_EQ(replayed->frames, original->frames);

    // One tap moved by a few pixels is another run, and the replay says so.
    InputLog changed = read;
    for (InputLog::Entry& e : changed.entries)
        if (e.action.kind == BotAction::Kind::POINTER_DOWN) {
            e.action.position.x += 40;
            break;
        }
    again.replay = &changed;
    const auto other = Simulate(again, error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->reason, "replay_diverged");
}

TEST(Replay, MalformedRecordsAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "r: empty record"},
        {"[1]\n", "r:1: not a JSON object"},
        {R"({"level": 1})", "r:1: not a shatterbox record (version 1)"},
        {R"({"shatterboxRecord": 1, "level": -2, "seed": 1, "botSeed": 1})",
         "r:1: the header needs a level, a seed and a botSeed"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"dance\"}",
         "r:2: unknown action 'dance'"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"pointer_down\"}",
         "r:2: a pointer action needs x and y"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n"
         "{\"frame\": 3, \"do\": \"fire_mode\"}\n{\"frame\": 2, \"do\": \"fire_mode\"}",
         "r:3: a frame number at or after the previous line's is needed"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"check\": "
         "{}}",
         "r:2: a checkpoint needs section, score and balls"},
    };
    for (const Case& c : cases) {
        std::stringstream in(c.text);
        InputLog log;
        std::string error;
        EXPECT_FALSE(log.Read(in, "r", error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

} // namespace
} // namespace sb
