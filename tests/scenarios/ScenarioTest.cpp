/*
 * Starts the game again and again with different arguments and scripts, then judges each run by
 * its exit code, its output text, the JSON dumps it answered with and the pictures it saved. Runs
 * go through Play, which uses one folder shared by these tests, while tests that write their own
 * content or scripts keep those in a second folder. Exit codes carry meaning here: 1 for bad
 * content, 2 for arguments or scripts refused on reading, 3 for a script command that failed while
 * running, 5 for a data folder already in use. Order matters within a test, since dumps are read
 * by their position in the script.
 */
#include "engine/platform/FolderLock.h"
#include "tests/scenarios/support/ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sb {
namespace {

using namespace scenario;

// A folder of the tests' own, so runs never touch the player's saved record; the game is run from it
// on its data folder.
const ScenarioFolder& Folder() {
    // Built on the first call and kept until the process ends, so runs started by the same process
    // share this folder and files left in it stay there for the next run.
    static const ScenarioFolder folder("scenario");
    return folder;
}

// The lock test needs this to be the very folder the game runs on: it locks this path itself and
// then looks for the same text in the game's message.
std::string DataDir() {
    return Folder().Data().string();
}

GameRun Play(const std::string& args) {
    return Folder().Run(args);
}

TEST(Scenario, DemoSceneRunsItsRoutinesAndAnswersDumpsAndCalls) {
    const GameRun run =
        Play(std::string("--headless --scene scenes/demo --script ") + SB_SCENARIO_DIR + "/demo_scene.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 4u) << run.output;
    EXPECT_EQ(run.dumps[0]["fields"]["toggleCount"], 0);
    EXPECT_EQ(run.dumps[0]["fields"]["interval"], 0.25) << "the instance override";
    EXPECT_EQ(run.dumps[1]["frame"], 60);
    // An exact count at an exact frame, not a minimum: this only holds if game time advances by
    // frames rather than by how fast the machine runs.
    EXPECT_EQ(run.dumps[1]["fields"]["toggleCount"], 4);
    EXPECT_EQ(run.dumps[2]["fields"]["interval"], 0.5);
    EXPECT_EQ(run.dumps[2]["fields"]["toggleCount"], 2);
    // The call toggled once more; a dump by type finds the first in hierarchy order.
    EXPECT_EQ(run.dumps[3]["path"], "Tower/TopBeacon");
    // One more than the 2 of the dump before, which is the toggle made by the call.
    EXPECT_EQ(run.dumps[3]["fields"]["toggleCount"], 3);
}

TEST(Scenario, BadContentOrScriptsExitNonZeroWithTheMessage) {
    // Holds only the broken content and scripts; the game itself still runs on the shared folder
    // through Play.
    const ScenarioFolder dir("scenario-content");
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the game starts and reads it.
    std::ofstream(dir / "scenes" / "main.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    GameRun run = Play("--headless --frames 1 --content " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output,
                ::testing::HasSubstr("scenes/main.json: /objects/0/components/0/type: unknown type 'Nope'"));

    // An unknown command is refused while the script is read, hence code 2 and a message with the
    // file's name and line.
    std::ofstream(dir / "bad.jsonl") << "{\"do\": \"dance\"}\n";
    run = Play("--headless --script " + (dir / "bad.jsonl").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, ::testing::HasSubstr("bad.jsonl:1: unknown command 'dance'"));

    // This command is well formed, and its path can only be looked up in the loaded scene, so it
    // fails while running: code 3 and a "script line" message.
    std::ofstream(dir / "missing.jsonl") << "{\"do\": \"dump\", \"path\": \"Nowhere\"}\n";
    run = Play("--headless --script " + (dir / "missing.jsonl").string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_THAT(run.output, ::testing::HasSubstr("script line 1: no object at 'Nowhere'"));
}

TEST(Scenario, NumbersThatWouldHangARunAreRefusedWithExitCode2) {
    const ScenarioFolder dir("scenario-numbers");
    // Writes a script and returns the arguments that play it. Binary mode and a std::string, which
    // carries its own length, let a NUL byte inside the text reach the file unchanged.
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return "--headless --script " + (dir / name).string();
    };
    struct Case {
        std::string args;
        std::string message;
    };
    // The script files are written while this array is built, before the first run; none.jsonl is
    // never written, and the case after it passes a folder as the script. 1e308 fits a double and
    // is refused by the range, while 1e999 overflows in the JSON parser. In the NUL case the
    // length 25 is needed because a plain literal would stop at the NUL: 14 characters of JSON,
    // the NUL at offset 14, then 10 more.
    const Case cases[] = {
        {"--headless --seconds nan", "--seconds"},
        {"--headless --seconds 1e308", "--seconds"},
        {"--headless --seconds inf", "--seconds"},
        {"--headless --frames 99999999999999999999", "--frames"},
        {"--headless --frames 1e30", "--frames"},
        {"--headless --frames -1", "--frames"},
        {"--screenshot x.png --at nan", "--at"},
        {"--headless --width 1e9", "--width"},
        {"--headless --script " + (dir / "none.jsonl").string(), "none.jsonl: cannot open the script"},
        {"--headless --script " + dir.Path().string(), dir.Path().string() + ": cannot open the script"},
        {script("late.jsonl", "{\"at\": 1e308, \"do\": \"quit\"}\n"),
         "late.jsonl:1: \"at\" must be a number of seconds from 0 to 86400"},
        {script("huge.jsonl", "{\"at\": 1e999, \"do\": \"quit\"}\n"),
         "huge.jsonl:1: /at: number overflow parsing '1e999'"},
        {script("nul.jsonl", std::string("{\"do\": \"quit\"}\0 trailing\n", 25)),
         "nul.jsonl:1: /: a NUL byte at offset 14"},
        {script("finger.jsonl", "{\"do\": \"pointer_down\", \"x\": 1, \"y\": 1, \"finger\": 1e10}\n"),
         "finger.jsonl:1: \"finger\" must be an integer from 0 to 31"},
        {script("far.jsonl", "{\"do\": \"pointer_down\", \"x\": 1e39, \"y\": 1}\n"),
         "far.jsonl:1: \"x\" must be a number of pixels"},
    };
    for (const Case& c : cases) {
        const GameRun run = Play(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr(c.message)) << c.args;
    }

    // Texts from a script reach the log escaped, never as terminal control sequences.
    const GameRun run = Play(script("escape.jsonl", "{\"do\": \"dump\", \"path\": \"\\u001b[2JX\\nY\"}\n"));
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr("no object at '\\x1b[2JX\\nY'"));
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(Scenario, ASecondGameOnTheSameDataFolderSaysSoAndStops) {
    // The lock is taken before any run of this test, so the folder may not exist yet.
    std::filesystem::create_directories(DataDir());
    FolderLock first; // as a game already running there holds it
    std::string error;
    bool taken = false;
    ASSERT_TRUE(first.Acquire(DataDir(), error, taken)) << error;
    GameRun run = Play("--headless --frames 1");
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr("Another game is running on the data folder " + DataDir()));
    // The same command must now succeed, which shows that code 5 came from the held lock and not
    // from the arguments or the folder.
    first.Release();
    run = Play("--headless --frames 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(Scenario, VersionIsTheVersionAssetsOwn) {
    std::ifstream in(std::string(SB_CONTENT_DIR) + "/defs/version.json");
    const Json asset = Json::parse(in);
    // Built from the asset so that a new version number needs no change here: 1, 2 and 3 would
    // give "shatterbox 1.2.3" and a newline. The whole output is compared, so one extra log line
    // fails the test.
    const std::string expected = "shatterbox " + std::to_string(asset["VersionMajor"].get<int>()) + "." +
                                 std::to_string(asset["VersionMinor"].get<int>()) + "." +
                                 std::to_string(asset["VersionBuild"].get<int>()) + "\n";
    const GameRun run = Play("--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, expected);
}

// The file name is relative and lands in the shared folder, where the game runs. The picture is
// removed once loaded, so a later run that saves nothing can't pass with an old one. ASSERT macros
// need a void function, so a bad exit code is only recorded here and callers check the size before
// reading pixels.
Picture Screenshot(const std::string& args) {
    const std::string file = "shot.png";
    const GameRun run = Play(args + " --screenshot " + file + " --at 0.5");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Picture shot = Folder().Load(file);
    std::filesystem::remove(Folder() / file);
    return shot;
}

TEST(Scenario, ScreenshotOfTheDemoSceneShowsBlueSkyAboveGreenGround) {
    const Picture shot = Screenshot("--scene scenes/demo");
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);
    // Rows count from the top: y = 5 is near the upper edge and h - 60 = 900 near the lower one.
    // Channels are compared with each other, so shades may change as long as the dominant one
    // stays.
    const auto sky = shot.At(shot.w / 2, 5);
    const auto ground = shot.At(shot.w / 2, shot.h - 60);
    EXPECT_GT(sky[2], sky[0]) << "the sky is blue";
    EXPECT_GT(ground[1], ground[0]) << "the ground is green";
    EXPECT_GT(ground[1], ground[2]);
}

TEST(Scenario, ScreenshotOfTheMainSceneShowsSkyAboveTheCannonsLedge) {
    // The ambiance is drawn at random, so colours vary; whatever the theme, sky and ground differ.
    const Picture shot = Screenshot("");
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);
    const auto sky = shot.At(shot.w / 2, 5);
    const auto ledge = shot.At(20, shot.h - 20);
    // Sum of the three channel differences, from 0 to 765. For example (100, 150, 200) against
    // (90, 130, 180) gives 10 + 20 + 20 = 50, which passes.
    int difference = 0;
    for (int c = 0; c < 3; ++c)
        difference += std::abs(sky[c] - ledge[c]);
    EXPECT_GT(difference, 40) << "sky and ground are told apart";
}

// The controller's dump: its state and counts, by name.
const Json& Core(const GameRun& run, std::size_t i) {
    // at() throws on an index past the end, which fails the test instead of reading stray memory.
    // The reference points into the run, which must outlive it.
    return run.dumps.at(i)["fields"];
}

TEST(Scenario, ALevelOfTheDefaultListIsLostWhenEveryBallMisses) {
    const GameRun run =
        Play(std::string("--headless --script ") + SB_SCENARIO_DIR + "/level_game_over.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 4u) << run.output;
    EXPECT_EQ(Core(run, 0)["CurrentState"], "WARMUP");
    EXPECT_EQ(Core(run, 0)["CurrentLevelIdx"], 0);
    EXPECT_EQ(Core(run, 1)["CurrentState"], "STARTED") << "the title's play area started the run";
    // No balls remain but the state is still STARTED; the loss is expected only in the next dump.
    EXPECT_EQ(Core(run, 1)["RemainingBallCount"], 0);
    EXPECT_EQ(Core(run, 1)["Score"], 0) << "every ball went into the canyon";
    EXPECT_EQ(Core(run, 2)["CurrentState"], "GAME_OVER");
    EXPECT_EQ(Core(run, 2)["CurrentSectionIdx"], 0);
    EXPECT_EQ(run.dumps[3]["active"], true) << "the game-over screen is up";
}

TEST(Scenario, ALevelOfTheDefaultListIsWonByAimedShots) {
    const GameRun run = Play(std::string("--headless --script ") + SB_SCENARIO_DIR + "/level_win.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_GE(run.dumps.size(), 4u) << run.output;
    EXPECT_EQ(Core(run, 0)["CurrentState"], "WARMUP");
    const Json* won = nullptr;
    const Json* panel = nullptr;
    // Found by content, not position; a later match replaces an earlier one. value() returns ""
    // for dumps without a CurrentState, such as the panel's.
    for (const Json& d : run.dumps) {
        if (d["fields"].value("CurrentState", "") == "LEVEL_TRANSITION")
            won = &d["fields"];
        if (d["type"] == "UILevelCleared")
            panel = &d;
    }
    ASSERT_NE(won, nullptr) << run.output;
    EXPECT_EQ((*won)["CurrentLevelIdx"], 0);
    EXPECT_EQ((*won)["CurrentSectionIdx"], 2) << "all three sections of level 0 cleared";
    EXPECT_GT((*won)["Score"].get<int>(), 0);
    ASSERT_NE(panel, nullptr) << run.output;
    EXPECT_EQ((*panel)["active"], true) << "the win brought up the level-cleared panel";
    // Counted from the end: the script's last two dumps must stay the controller's, then
    // UIRootController's.
    const Json& next = run.dumps[run.dumps.size() - 2]["fields"];
    EXPECT_EQ(next["CurrentLevelIdx"], 1) << "Continue started the next level";
    EXPECT_NE(next["CurrentState"], "WARMUP") << "at once, without going back to the title";
    EXPECT_EQ(run.dumps.back()["type"], "UIRootController");
}

TEST(Scenario, ScriptsTypeIntoTextFieldsAndNameWhatTheyCannotTap) {
    const ScenarioFolder dir("scenario-ui");
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "main.json") << R"({"objects": [{"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Name", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 60]},
            {"type": "Image"}, {"type": "InputField", "characterLimit": 8}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]}]}]})";
    // The third line names no path, so its text depends on the tap before it. The fifth and sixth
    // are meant to fail, and both messages are expected, so a failed command must not end the run.
    std::ofstream(dir / "type.jsonl") << R"({"at": 0.1, "do": "type", "path": "Canvas/Name", "text": "Zoé"}
{"at": 0.2, "do": "tap", "path": "Canvas/Name"}
{"at": 0.3, "do": "type", "text": " et Léa"}
{"at": 0.4, "do": "dump", "path": "Canvas/Name", "component": "InputField"}
{"at": 0.5, "do": "tap", "path": "Canvas/Hidden"}
{"at": 0.5, "do": "type", "path": "Canvas", "text": "x"}
{"at": 0.6, "do": "quit"}
)";
    const GameRun run =
        Play("--headless --content " + dir.Path().string() + " --script " + (dir / "type.jsonl").string());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    ASSERT_EQ(run.dumps.size(), 1u) << run.output;
    // "Zoé" and " et Léa" make 10 characters, cut to 8. Counting UTF-8 bytes would lose the L, as
    // é takes two.
    EXPECT_EQ(run.dumps[0]["fields"]["text"], "Zoé et L") << "eight characters, accents included";
    EXPECT_THAT(run.output, ::testing::HasSubstr("script line 5: 'Canvas/Hidden' is not active"));
    EXPECT_THAT(run.output, ::testing::HasSubstr("script line 6: 'Canvas' has no InputField"));
}

TEST(Scenario, TapsWalkTheDemoCanvasAndScreenshotsPhotographIt) {
    // Must match the name that the script gives its screenshot.
    const std::string file = "demo_canvas_popup.png";
    const GameRun run = Play(std::string("--headless --scene scenes/demo --script ") + SB_SCENARIO_DIR +
                             "/demo_canvas.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 4u) << run.output;
    EXPECT_EQ(run.dumps[0]["active"], true) << "the tap on Play opened the popup";
    EXPECT_EQ(run.dumps[1]["active"], false) << "the tap on Yes closed it";
    EXPECT_EQ(run.dumps[2]["fields"]["targetValue"], 2500) << "and set the counter's target";
    EXPECT_EQ(run.dumps[3]["fields"]["targetValue"], 1.0);
    const Picture shot = Folder().Load(file);
    ASSERT_GT(shot.w, 0) << "the screenshot of a headless run, rendered offscreen";
    EXPECT_EQ(shot.w, 540);
    const Rgb p = shot.At(shot.w / 2, shot.h / 2 + 40);
    EXPECT_GT(p[0], 200) << "the popup's light box in the middle of the screen";
    EXPECT_GT(p[2], 200);
    std::filesystem::remove(Folder() / file);
}

} // namespace
} // namespace sb
