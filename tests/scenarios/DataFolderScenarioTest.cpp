/*
 * Starts the real game against unusable data folders, blocked lock files and throwaway folders,
 * and judges it from outside by its exit code, its output and what is left on disk. Each test sets
 * its obstacles inside a scenario folder of its own before the game starts. Exit code 7 means the
 * data folder was refused, and 2 a refused command line. The signal test spawns the process
 * itself, as it needs the pid while the child is still running.
 */
#include "tests/scenarios/support/ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. The signal test copies the variables into the
// child's environment.
extern char** environ;

namespace sb {
namespace {

using namespace scenario;
using ::testing::HasSubstr;

// Counts direct children only, so a folder with a full tree inside adds one. The folder must
// exist, or the iterator throws.
std::size_t Entries(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

// Whatever is where the data folder should be, the game says progress cannot be kept and stops with
// its own code before anything is played; none of these can be made writable by root either.
TEST(DataFolderScenario, AFolderThatCannotKeepProgressStopsTheGameFirst) {
    const ScenarioFolder dir("data-folder");
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a file",
         [&] {
             // The temporary stream closes at the end of this statement, so the file is complete
             // before the game looks at it.
             std::ofstream(dir / "file") << "x";
             return dir / "file";
         },
         " is not a folder"},
        {"a dangling link",
         [&] {
             fs::create_symlink(dir / "nowhere", dir / "dangling");
             return dir / "dangling";
         },
         " is a link to no folder"},
        {"a loop of links",
         [&] {
             // A link may be made before its target exists. Following loop-a leads to loop-b and
             // back again until the system gives up with the error text expected below.
             fs::create_symlink(dir / "loop-b", dir / "loop-a");
             fs::create_symlink(dir / "loop-a", dir / "loop-b");
             return dir / "loop-a";
         },
         "Too many levels of symbolic links"},
        {"a folder under a file",
         [&] {
             std::ofstream(dir / "plain") << "x";
             return dir / "plain" / "data";
         },
         "data: Not a directory"},
        {"a folder nobody may write in", [] { return fs::path("/proc/self"); }, "cannot write in /proc/self"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = c.make();
        const GameRun run = RunGame("--headless --frames 1 --data-dir " + folder.string(), dir.Path());
        EXPECT_EQ(run.exitCode, 7) << run.output;
        EXPECT_THAT(run.output, HasSubstr("Progress cannot be kept: "));
        EXPECT_THAT(run.output, HasSubstr(c.reason));
        EXPECT_THAT(run.output, HasSubstr("play without saving with --no-save"));
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("saved_data.json"))) << "no record was read";
    }
    // No refused run fell back to the scenario's own data folder.
    EXPECT_EQ(Entries(dir.Data()), 0u);
}

// --no-save plays on a throwaway folder, whatever the data folder is, and leaves nothing behind.
TEST(DataFolderScenario, NoSavePlaysOnAThrowawayFolder) {
    const ScenarioFolder dir("no-save");
    fs::create_directories(dir / "tmp");
    std::ofstream(dir / "xdg") << "a file where the data folders should be";
    // With a plain file as XDG_DATA_HOME no default data folder can be made under it, and a TMPDIR
    // inside the scenario lets leftovers be counted.
    const std::string env = "TMPDIR=" + (dir / "tmp").string() + " XDG_DATA_HOME=" + (dir / "xdg").string();
    // The same environment without --no-save must fail, which shows that the option makes the
    // difference in the next run.
    GameRun run = RunGame("--headless --frames 30", dir.Path(), env);
    EXPECT_EQ(run.exitCode, 7) << run.output;
    run = RunGame("--headless --frames 30 --no-save", dir.Path(), env);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr((dir / "tmp").string() + "/shatterbox-nosave-")) << "it played there";
    EXPECT_EQ(Entries(dir / "tmp"), 0u) << "the throwaway folder is gone";
    // --no-save and --data-dir contradict each other, so this is a command line error, not a
    // folder error.
    run = RunGame("--headless --frames 1 --no-save --data-dir " + dir.Data().string(), dir.Path());
    EXPECT_EQ(run.exitCode, 2) << run.output;
}

// A lock file that cannot be made does not let the game run unguarded beside another.
TEST(DataFolderScenario, ALockThatCannotBeTakenStopsTheGame) {
    const ScenarioFolder dir("lock");
    std::ofstream(dir / "victim") << "keep";
    const std::vector<std::function<void(const fs::path&)>> plants = {
        [](const fs::path& lock) { fs::create_directories(lock); },
        [&](const fs::path& lock) { fs::create_symlink(dir / "victim", lock); },
        [&](const fs::path& lock) { fs::create_symlink(dir / "nowhere", lock); },
    };
    for (const auto& plant : plants) {
        // Clears the previous plant, as a link cannot be created where something already stands.
        fs::remove_all(dir.Data());
        fs::create_directories(dir.Data());
        plant(dir.Data() / ".lock");
        const GameRun run = dir.Run("--headless --frames 1");
        EXPECT_EQ(run.exitCode, 7) << run.output;
        EXPECT_THAT(run.output,
                    HasSubstr("Cannot lock the data folder: cannot open " + (dir.Data() / ".lock").string()));
        EXPECT_FALSE(fs::exists(dir.Data() / "saved_data.json")) << "nothing was played";
    }
    // The second plant pointed the lock at this file, so unchanged text shows nothing was written
    // or truncated through the link.
    std::ifstream in(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A simulate stopped by a signal removes its throwaway folder and says how it ended.
TEST(DataFolderScenario, ASimulateStoppedBySignalCleansUp) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const ScenarioFolder dir("simulate-signal");
        const fs::path tmp = dir / "tmp";
        fs::create_directories(tmp);
        const std::string tmpEnv = "TMPDIR=" + tmp.string();
        std::vector<std::string> words = {SB_GAME_BINARY, "simulate", "--levels",    "0..20",
                                          "--runs",       "5",        "--log-level", "error"};
        // These pointers lead into the strings of words, which must stay unchanged until the
        // spawn. The null marks the end of the list.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<std::string> envWords = {tmpEnv};
        // An inherited TMPDIR is left out so that the child sees only the one set above.
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with("TMPDIR="))
                envWords.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& w : envWords)
            envp.push_back(w.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns the error number itself. Stopping here on failure also matters
        // because pid would still be 0, and kill would then signal the test's own process group.
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Signalled while a run plays in its folder.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // An entry in the folder is the sign that a run has begun.
        while (Entries(tmp) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GT(Entries(tmp), 0u) << "no run started";
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // True only if the process caught the signal and exited. Death by the signal's default
        // action would skip its cleanup.
        ASSERT_TRUE(WIFEXITED(status)) << "it ended by itself, not by the signal";
        // SIGINT is 2 and SIGTERM 15, so the codes are 130 and 143.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(Entries(tmp), 0u) << "its throwaway folder is gone";
    }
}

} // namespace
} // namespace sb
