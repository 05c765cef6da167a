#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/playtest/InputLog.h"
#include "src/playtest/PlaytestGame.h"
#include "src/playtest/Simulation.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace sb {
namespace {

// Wall time depends on the machine and its load, so it is dropped before two runs are compared;
// the other fields must match exactly.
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
    ASSERT_TRUE(record.end);
    EXPECT_EQ(read.end, record.end);
    EXPECT_EQ(record.end->frames, original->frames);
    EXPECT_EQ(record.end->score, original->score);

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

    // The same taps with another recorded ending, or none, are not the recorded run either.
    for (const std::function<void(InputLog&)>& edit : std::vector<std::function<void(InputLog&)>>{
             [](InputLog& l) { l.end->score += 1; },
             [](InputLog& l) { l.end->frames -= 1; },
             [](InputLog& l) { l.end->reason = "out_of_time"; },
             [](InputLog& l) { l.end.reset(); },
         }) {
        InputLog ending = read;
        edit(ending);
        again.replay = &ending;
        const auto run = Simulate(again, error);
        ASSERT_TRUE(run) << error;
        EXPECT_EQ(run->reason, "replay_diverged");
    }
}

// A caller may watch every frame (to draw it on a device) and play on after the end (the last blast),
// and the run is the same run: its result is the one it had as it ended.
TEST(Replay, AWatchedRunThatPlaysOnIsTheSameRun) {
    LogCapture log;
    const std::unique_ptr<ContentDatabase> content = MakePlaytestContent(SB_CONTENT_DIR);
    SimulationRequest request{.contentDir = SB_CONTENT_DIR,
                              .content = content.get(),
                              .level = 3,
                              .seed = 11,
                              .sectionTemplate = "templates/sections/basic/panes"};
    std::string error;
    const auto plain = Simulate(request, error);
    ASSERT_TRUE(plain) << error;
    long made = 0, watched = 0, played = 0;
    double lastSeen = 0;
    request.onGameMade = [&](PlaytestGame& game) { made += 1 + game.FrameCount(); };
    request.afterFrame = [&](PlaytestGame& game, bool playing) {
        ++watched;
        EXPECT_EQ(game.FrameCount(), watched) << "one call after each frame, in order";
        if (playing) {
            EXPECT_EQ(played, watched - 1) << "the frames played come first";
            ++played;
        }
        lastSeen = game.GameTime();
    };
    request.playOn = 1.0;
    const auto watchedRun = Simulate(request, error);
    ASSERT_TRUE(watchedRun) << error;
    EXPECT_EQ(made, 1) << "once, before the first frame";
    EXPECT_EQ(WithoutWallTime(*watchedRun), WithoutWallTime(*plain));
    EXPECT_EQ(played, plain->frames);
    EXPECT_NEAR(static_cast<double>(watched), static_cast<double>(plain->frames) + 60, 1);
    EXPECT_NEAR(lastSeen, plain->gameTime + 1.0, 1.0 / 30);
}

// Every body of the world after the menus' first frame: where it is, by its bits.
std::vector<std::string> Bodies(PlaytestGame& game) {
    std::vector<std::string> out;
    for (RigidBody* body : game.GetScene().FindComponents<RigidBody>()) {
        const Vec3 p = body->Position();
        out.push_back(body->Owner().Name() + " " + std::to_string(std::bit_cast<std::uint32_t>(p.x)) + " " +
                      std::to_string(std::bit_cast<std::uint32_t>(p.y)) + " " +
                      std::to_string(std::bit_cast<std::uint32_t>(p.z)));
    }
    return out;
}

// Nothing outside the seed shapes a run: not the system's entropy, not the clock. The warm-up behind
// the menus draws pickups before any run is set up, and what it leaves in the pools plays on, so the
// first frame's world is compared over several games, then whole runs of a seed that once varied.
TEST(Replay, ASeedPlaysTheSameRunEveryTime) {
    LogCapture log;
    const std::unique_ptr<ContentDatabase> content = MakePlaytestContent(SB_CONTENT_DIR);
    std::string error;
    std::vector<std::string> first;
    for (int i = 0; i < 6; ++i) {
        const auto game = PlaytestGame::Create({.sharedContent = content.get(), .randomSeed = 2027}, error);
        ASSERT_TRUE(game) << error;
        game->Step();
        game->Step();
        const std::vector<std::string> bodies = Bodies(*game);
        if (i == 0)
            first = bodies;
        else
            ASSERT_EQ(bodies, first) << "game " << i;
    }
    ASSERT_FALSE(first.empty());

    for (const SimulationRequest& request : {
             SimulationRequest{.content = content.get(), .level = 3, .seed = 8, .botSeed = 1},
             SimulationRequest{.content = content.get(), .level = 12, .seed = 42, .botSeed = 6},
         }) {
        const auto once = Simulate(request, error);
        ASSERT_TRUE(once) << error;
        const auto twice = Simulate(request, error);
        ASSERT_TRUE(twice) << error;
        EXPECT_EQ(WithoutWallTime(*twice), WithoutWallTime(*once)) << "level " << request.level;
        EXPECT_EQ(twice->checkpoints, once->checkpoints);
    }
}

// A run asked to stop ends at its next frame, says so, and leaves no throwaway folder behind.
TEST(Replay, AStoppedRunEndsAtOnceAndCleansUp) {
    // A temporary folder of the test's own: other programs make and remove playtest folders too.
    const testing::TempFolder tmp;
    const testing::ScopedEnv env("TMPDIR", tmp.Path().c_str());
    {
        std::string error;
        const auto game = PlaytestGame::Create({.contentDir = SB_CONTENT_DIR}, error);
        ASSERT_TRUE(game) << error;
        ASSERT_EQ(game->DataFolder().parent_path(), tmp.Path()) << "runs play in this folder";
    }
    LogCapture log;
    volatile std::sig_atomic_t stop = 1;
    SimulationRequest request{.contentDir = SB_CONTENT_DIR, .level = 4, .seed = 77, .botSeed = 5};
    request.stop = &stop;
    std::string error;
    const auto run = Simulate(request, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->reason, "interrupted");
    EXPECT_FALSE(run->won);
    EXPECT_LE(run->frames, 1);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "the run's folder is gone";
}

TEST(Replay, MalformedRecordsAreRefusedWithTheLine) {
    struct Case {
        std::string text;
        const char* message;
        bool whole = true; // the whole error, or a part of it (the parser's own long words)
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
        // Cut short: no end line, whether after the header or in the middle of the actions.
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n",
         "r: the record has no end line (cut short?)"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"fire_mode\"}\n",
         "r: the record has no end line (cut short?)"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"fire_mode\"}\n{\"frame\": 4, \"do\": \"poi",
         "r:3: /do: not valid JSON: parse error at line 1, column 24", false},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 9, \"end\": "
         "{\"won\": false, \"reason\": \"out_of_balls\", \"score\": 0, \"sectionsCleared\": 0}}\n{\"frame\": "
         "9, \"do\": \"fire_mode\"}",
         "r:3: nothing may follow the end line"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 9, \"end\": "
         "{\"won\": 1}}",
         "r:2: the end line needs won, reason, score and sectionsCleared"},
        // Numbers a float cannot hold are refused, not read as infinities.
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"pointer_down\", \"x\": 1e39, \"y\": 0}",
         "r:2: x and y must be numbers within a float's range"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"pointer_down\", \"x\": 0, \"y\": -1e300}",
         "r:2: x and y must be numbers within a float's range"},
        {"{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 3, \"do\": "
         "\"pointer_down\", \"x\": 0, \"y\": 1e999}",
         "r:2: /y: number overflow parsing '1e999'"},
        // The header: a level past the command line's cap, a key given twice, nesting past the cap.
        {R"({"shatterboxRecord": 1, "level": 100001, "seed": 1, "botSeed": 1})",
         "r:1: the level must be at most 100000"},
        {R"({"shatterboxRecord": 1, "level": 1, "level": 2, "seed": 1, "botSeed": 1})",
         "r:1: /level: duplicate key 'level'"},
        {std::string(300, '[') + std::string(300, ']'), ": nested deeper than 256 levels", false},
    };
    for (const Case& c : cases) {
        std::stringstream in(c.text);
        InputLog log;
        std::string error;
        EXPECT_FALSE(log.Read(in, "r", error)) << c.text;
        if (c.whole)
            EXPECT_EQ(error, c.message) << c.text;
        else
            EXPECT_THAT(error, ::testing::HasSubstr(c.message)) << c.text;
    }
    // The end line is what makes a record whole.
    std::stringstream whole(
        "{\"shatterboxRecord\": 1, \"level\": 1, \"seed\": 1, \"botSeed\": 1}\n{\"frame\": 9, \"end\": "
        "{\"won\": false, \"reason\": \"out_of_balls\", \"score\": 0, \"sectionsCleared\": 0}}\n");
    InputLog log;
    std::string error;
    ASSERT_TRUE(log.Read(whole, "r", error)) << error;
    EXPECT_EQ(log.end, (InputLog::Outcome{9, false, "out_of_balls", 0, 0}));
}

} // namespace
} // namespace sb
