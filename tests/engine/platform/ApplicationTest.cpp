#include "engine/platform/Application.h"
#include "engine/base/Log.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

struct FolderCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
    const FolderCase cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/shatterbox"},
        {nullptr, "/home/ann", "/home/ann/.local/share/shatterbox"},
        {"", "/home/ann", "/home/ann/.local/share/shatterbox"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/shatterbox"},
        {"/data/xdg", nullptr, "/data/xdg/shatterbox"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(Application::DefaultDataFolder(c.xdg, c.home), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(ApplicationTest, DataFolderComesFromTheEnvironmentAndIsCreated) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    Application::SetDataFolder({});
    EXPECT_EQ(Application::DataFolder(), temp / "xdg" / "shatterbox");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg" / "shatterbox"));
}

TEST(ApplicationTest, OverriddenDataFolderIsCreatedAndWins) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    Application::SetDataFolder(temp / "given" / "deeper");
    EXPECT_EQ(Application::DataFolder(), temp / "given" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "given" / "deeper"));
    EXPECT_FALSE(std::filesystem::exists(temp / "xdg"));

    Application::SetDataFolder({});
    EXPECT_EQ(Application::DataFolder(), temp / "xdg" / "shatterbox");
}

TEST(ApplicationTest, DataFolderThatCannotBeCreatedIsLogged) {
    TempFolder temp;
    std::FILE* f = std::fopen((temp / "file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    LogCapture log;
    Application::SetDataFolder(temp / "file" / "below");
    EXPECT_EQ(Application::DataFolder(), temp / "file" / "below");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    Application::SetDataFolder({});
}

TEST(ApplicationTest, LanguageComesFromTheEnvironmentUnlessOverridden) {
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), list("LANGUAGE", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Application::Language(), SystemLanguage::French);
    {
        ScopedEnv over("LC_MESSAGES", "de_DE.UTF-8");
        EXPECT_EQ(Application::Language(), SystemLanguage::German);
    }
    Application::SetLanguageOverride(SystemLanguage::German);
    EXPECT_EQ(Application::Language(), SystemLanguage::German);
    Application::SetLanguageOverride(std::nullopt);
    EXPECT_EQ(Application::Language(), SystemLanguage::French);
}

TEST(ApplicationTest, NoLangIsUnknown) {
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), list("LANGUAGE", nullptr);
    ScopedEnv lang("LANG", nullptr);
    EXPECT_EQ(Application::Language(), SystemLanguage::Unknown);
}

TEST(ApplicationTest, TheGameSetsTheFrameRateTargetTheWindowPacesTo) {
    EXPECT_EQ(Application::TargetFrameRate(), -1) << "the platform's default until the game sets one";
    const std::pair<int, double> cases[] = {{-1, 60}, {0, 60},    {30, 30},
                                            {60, 60}, {120, 120}, {100000, 1000}};
    for (auto [target, paced] : cases) {
        Application::SetTargetFrameRate(target);
        EXPECT_EQ(Application::TargetFrameRate(), target);
        EXPECT_EQ(Application::PacedFrameRate(), paced) << target;
    }
    Application::SetTargetFrameRate(-1);
}

TEST(ApplicationTest, TheDesktopBuildIsNeitherAndroidNorIos) {
    EXPECT_EQ(Application::Platform(), RuntimePlatform::DESKTOP);
    EXPECT_FALSE(Application::IsMobilePlatform());
}

} // namespace
} // namespace sb
