/*
 * Checks how the static Application resolves the folder for the program's data, the language and
 * the frame rate. Its settings belong to the process rather than to an object, so they outlive a
 * test: the fixture names the folder and takes the name away again, while the tests undo their own
 * overrides. A typical test points XDG_DATA_HOME into a temporary folder, sets or clears the
 * override and then asks for DataFolder, which also creates the folder. ScopedEnv and LogCapture
 * stand for the surroundings: what the environment says and what was logged.
 */
#include "engine/platform/Application.h"
#include "engine/base/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

// One row of the table below: a null pointer stands for a variable that is not set, as getenv
// reports it, and is a separate case from an empty string.
struct FolderCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

// The program names its folder; the engine has no name of its own for it.
class ApplicationTest : public ::testing::Test {
protected:
    // The name has to be set before the test body runs, since the expected paths end in it.
    ApplicationTest() { Application::SetFolderName("some-game"); }
    ~ApplicationTest() override { Application::SetFolderName(""); }
};

TEST_F(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
    // An absolute XDG folder wins and needs no home. An unset, empty or relative one falls back to
    // .local/share below the home, so "relative/xdg" leaves no trace in the result. With neither
    // usable the path is empty, without even the program's name.
    const FolderCase cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/some-game"},
        {nullptr, "/home/ann", "/home/ann/.local/share/some-game"},
        {"", "/home/ann", "/home/ann/.local/share/some-game"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/some-game"},
        {"/data/xdg", nullptr, "/data/xdg/some-game"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(Application::DefaultDataFolder(c.xdg, c.home), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST_F(ApplicationTest, DataFolderComesFromTheEnvironmentAndIsCreated) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    // An empty path lifts the override, so an override left by earlier code cannot hide the
    // environment set just above.
    Application::SetDataFolder({});
    EXPECT_EQ(Application::DataFolder(), temp / "xdg" / "some-game");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg" / "some-game"));
}

TEST_F(ApplicationTest, AProgramThatNamesNoFolderIsWarnedAbout) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    Application::SetFolderName("");
    Application::SetDataFolder({});
    // The capture starts before DataFolder is asked, as resolving the folder is what gives the
    // warning.
    LogCapture log;
    EXPECT_EQ(Application::DataFolder(), temp / "xdg" / "app");
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "No folder name was set for the program's data; using 'app'"));
    // No SetDataFolder comes between the two queries: naming the folder must by itself drop the
    // "app" path resolved before, or the old answer would come back.
    Application::SetFolderName("some-game");
    EXPECT_EQ(Application::DataFolder(), temp / "xdg" / "some-game") << "naming the folder resolves it again";
}

TEST_F(ApplicationTest, OverriddenDataFolderIsCreatedAndWins) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    Application::SetDataFolder(temp / "given" / "deeper");
    EXPECT_EQ(Application::DataFolder(), temp / "given" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "given" / "deeper"));
    // The environment's folder must not even be created while an override is in force; DataFolder
    // would otherwise leave an empty folder behind.
    EXPECT_FALSE(std::filesystem::exists(temp / "xdg"));

    Application::SetDataFolder({});
    EXPECT_EQ(Application::DataFolder(), temp / "xdg" / "some-game");
}

TEST_F(ApplicationTest, DataFolderThatCannotBeCreatedIsLogged) {
    TempFolder temp;
    // A plain file where a parent folder is needed makes the creation fail whatever the user's
    // rights, even for root, which a folder without write permission would not.
    std::FILE* f = std::fopen((temp / "file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    LogCapture log;
    Application::SetDataFolder(temp / "file" / "below");
    EXPECT_EQ(Application::DataFolder(), temp / "file" / "below");
    // The path is still returned although it could not be created, and setting it and asking for
    // it give one error between them, not one each.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    Application::SetDataFolder({});
}

// A folder that keeps progress passes, created when missing and through a link to it, and the probe
// leaves nothing behind; a link to a file, or the lock file made a link, does not.
TEST_F(ApplicationTest, TheDataFolderIsCheckedForWritesAndItsLockFailsClosed) {
    TempFolder temp;
    LogCapture log;
    std::string error;
    Application::SetDataFolder(temp / "new" / "data");
    EXPECT_TRUE(Application::CheckDataFolder(error)) << error;
    EXPECT_TRUE(std::filesystem::is_empty(temp / "new" / "data")) << "no probe left";

    std::filesystem::create_directory_symlink(temp / "new" / "data", temp / "linked");
    Application::SetDataFolder(temp / "linked");
    EXPECT_TRUE(Application::CheckDataFolder(error)) << error;
    EXPECT_EQ(Application::LockDataFolder(), Application::LockResult::HELD);
    // A repeated call must find the lock already held by this process instead of failing against
    // itself.
    EXPECT_EQ(Application::LockDataFolder(), Application::LockResult::HELD) << "held once, kept";

    std::FILE* f = std::fopen((temp / "file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::filesystem::create_symlink(temp / "file", temp / "to-file");
    Application::SetDataFolder(temp / "to-file");
    EXPECT_FALSE(Application::CheckDataFolder(error));
    EXPECT_EQ(error, (temp / "to-file").string() + " is a link to no folder");

    std::filesystem::create_directories(temp / "locked");
    // The lock file is a link to a file that exists and could be opened, so a failure here comes
    // from refusing the link itself. The expected text is the system's message for ELOOP, which
    // open gives for a link under O_NOFOLLOW.
    std::filesystem::create_symlink(temp / "file", temp / "locked" / ".lock");
    Application::SetDataFolder(temp / "locked");
    // Drops what the earlier steps logged, so the message looked for comes from this lock.
    log.Clear();
    EXPECT_EQ(Application::LockDataFolder(), Application::LockResult::FAILED);
    EXPECT_TRUE(log.Contains(
        LogLevel::ERROR, "Cannot lock the data folder: cannot open " + (temp / "locked" / ".lock").string() +
                             ": Too many levels of symbolic links (" + (temp / "locked" / ".lock").string() +
                             " must be a plain file)"));
    Application::SetDataFolder({});
}

TEST_F(ApplicationTest, LanguageComesFromTheEnvironmentUnlessOverridden) {
    // The other locale variables are unset first, as they take precedence over LANG and the
    // machine running the tests may have them set.
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), list("LANGUAGE", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Application::Language(), SystemLanguage::FRENCH);
    {
        ScopedEnv over("LC_MESSAGES", "de_DE.UTF-8");
        EXPECT_EQ(Application::Language(), SystemLanguage::GERMAN);
    }
    Application::SetLanguageOverride(SystemLanguage::GERMAN);
    EXPECT_EQ(Application::Language(), SystemLanguage::GERMAN);
    Application::SetLanguageOverride(std::nullopt);
    EXPECT_EQ(Application::Language(), SystemLanguage::FRENCH);
}

TEST_F(ApplicationTest, NoLangIsUnknown) {
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), list("LANGUAGE", nullptr);
    ScopedEnv lang("LANG", nullptr);
    EXPECT_EQ(Application::Language(), SystemLanguage::UNKNOWN);
}

TEST_F(ApplicationTest, TheGameSetsTheFrameRateTargetTheWindowPacesTo) {
    EXPECT_EQ(Application::TargetFrameRate(), -1) << "the platform's default until the game sets one";
    // Pairs of target and paced rate: -1 and 0 both pace to 60, values in between pass unchanged,
    // and 100000 is capped at 1000. The target itself is reported back as it was set, so the
    // limits apply to the pacing alone.
    const std::pair<int, double> cases[] = {{-1, 60}, {0, 60},    {30, 30},
                                            {60, 60}, {120, 120}, {100000, 1000}};
    for (auto [target, paced] : cases) {
        Application::SetTargetFrameRate(target);
        EXPECT_EQ(Application::TargetFrameRate(), target);
        EXPECT_EQ(Application::PacedFrameRate(), paced) << target;
    }
    // The target is process-wide and the first check of this test expects -1, so it is put back
    // for a repeated run.
    Application::SetTargetFrameRate(-1);
}

TEST_F(ApplicationTest, TheDesktopBuildIsNeitherAndroidNorIos) {
    EXPECT_EQ(Application::Platform(), RuntimePlatform::DESKTOP);
    EXPECT_FALSE(Application::IsMobilePlatform());
}

} // namespace
} // namespace sb
