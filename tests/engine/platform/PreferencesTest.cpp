/*
 * Checks a store of text values by key that is kept in a JSON file. Every change reaches the file
 * without a separate save, so the tests open a second Preferences on the same path to see what a
 * restart would find. Damaged files and failed writes are logged and leave the store usable.
 */
#include "engine/platform/Preferences.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace sb {
namespace {

using testing::TempFolder;

class PreferencesTest : public ::testing::Test {
protected:
    // A missing or unreadable file gives an empty string here.
    std::string FileText() const {
        std::string error;
        return ReadWholeFile(file, error).value_or("");
    }

    // Declared before the path because members are initialised in order and the path is built from
    // it.
    TempFolder temp;
    std::filesystem::path file = temp / "preferences.json";
    LogCapture log;
};

TEST_F(PreferencesTest, ValuesAreKeptByKeyAndSurviveARestart) {
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("Quenza_Cohort"));
        EXPECT_EQ(prefs.GetString("Quenza_Cohort", "none"), "none");
        prefs.SetString("Quenza_Cohort", "B");
        prefs.SetString("other", "é\"\\ value");
        EXPECT_TRUE(prefs.HasKey("Quenza_Cohort"));
        EXPECT_EQ(prefs.GetString("Quenza_Cohort"), "B");
    }
    Preferences again(file);
    EXPECT_EQ(again.GetString("Quenza_Cohort"), "B");
    EXPECT_EQ(again.GetString("other"), "é\"\\ value");
    // Compared as parsed JSON, so neither key order nor spacing matters.
    EXPECT_EQ(nlohmann::json::parse(FileText()),
              nlohmann::json({{"Quenza_Cohort", "B"}, {"other", "é\"\\ value"}}));
}

TEST_F(PreferencesTest, DeletingOneKeyOrAllOfThemReachesTheFile) {
    Preferences prefs(file);
    prefs.SetString("a", "1");
    prefs.SetString("b", "2");
    prefs.DeleteKey("a");
    prefs.DeleteKey("never there");
    // A fresh object reads the file again, so this looks at the disk and not at the memory of
    // prefs.
    EXPECT_FALSE(Preferences(file).HasKey("a"));
    EXPECT_EQ(Preferences(file).GetString("b"), "2");
    prefs.DeleteAll();
    EXPECT_FALSE(Preferences(file).HasKey("b"));
    EXPECT_EQ(FileText(), "{}");
}

TEST_F(PreferencesTest, AnUnreadableFileReadsAsEmptyWithAWarning) {
    // Broken syntax, roots that are not objects, a repeated key, a number too large for a double,
    // bytes after the end and nesting 50000 deep. The length 18 is ten characters of valid JSON, a
    // zero byte and seven letters, so the parser must not stop at the zero.
    const std::string bad[] = {"{not json",
                               "[1,2]",
                               "\"text\"",
                               R"({"a": "x", "a": "y"})",
                               R"({"a": "x", "n": 1e999})",
                               std::string("{\"a\": \"x\"}\0garbage", 18),
                               "{\"a\": " + std::string(50000, '[') + std::string(50000, ']') + "}"};
    for (const std::string& text : bad) {
        std::ofstream(file) << text;
        log.Clear();
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("a")) << text.substr(0, 40);
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1u) << text.substr(0, 40);
        // Writing replaces the bad file with a good one.
        prefs.SetString("a", "1");
        EXPECT_EQ(Preferences(file).GetString("a"), "1") << text.substr(0, 40);
    }
}

TEST_F(PreferencesTest, ValuesThatAreNotTextAreIgnored) {
    // Only the entries of the wrong type are dropped; the text beside them is kept.
    std::ofstream(file) << R"({"a":"1","n":5,"o":{"x":1}})";
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("a"), "1");
    EXPECT_FALSE(prefs.HasKey("n"));
    EXPECT_FALSE(prefs.HasKey("o"));
}

TEST_F(PreferencesTest, AFailedWriteIsLoggedAndTheValueStaysForTheRun) {
    Preferences prefs(temp / "no such folder" / "preferences.json");
    prefs.SetString("a", "1");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    EXPECT_EQ(prefs.GetString("a"), "1");
}

TEST_F(PreferencesTest, SharedPreferencesLiveInTheDataFolder) {
    Application::SetDataFolder(temp / "data");
    Preferences::Shared().SetString("k", "v");
    EXPECT_EQ(Preferences(temp / "data" / "preferences.json").GetString("k"), "v");

    // The shared store follows the data folder, so the value saved under the old one is no longer
    // seen.
    Application::SetDataFolder(temp / "other");
    EXPECT_FALSE(Preferences::Shared().HasKey("k"));
    Application::SetDataFolder({});
}

} // namespace
} // namespace sb
