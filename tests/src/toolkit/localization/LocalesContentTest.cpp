/*
 * Checks localization data at two levels: the locales the game ships, and small files written to a
 * temporary folder for the failing and end-to-end cases. Both go through a ContentDatabase, which
 * needs the UI and localization types registered first, as the fixture's constructor does. The
 * last test joins the two by copying the shipped locales beside its own templates and reading the
 * text a label ends up with.
 */
#include "engine/assets/ContentDatabase.h"
#include "engine/platform/Application.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTypes.h"
#include "src/toolkit/localization/LocaleDef.h"
#include "src/toolkit/localization/LocalizationTypes.h"
#include "src/toolkit/localization/LocalizedText.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace sb {
namespace {

using namespace Localization;

class LocalesContentTest : public testing::SceneFixture {
protected:
    LocalesContentTest() {
        RegisterUiTypes();
        RegisterLocalizationTypes();
    }
    // Returns a sorted set, so two locales compare equal whatever order their keys are written in.
    static std::set<std::string> KeysOf(const LocaleDef& locale) {
        std::set<std::string> keys;
        for (const auto& [key, text] : locale.keys.Pairs())
            keys.insert(key);
        return keys;
    }
};

TEST_F(LocalesContentTest, TheGameShipsEnglishFirstAndFrenchWithTheSameKeys) {
    ContentDatabase content(SB_CONTENT_DIR);
    const auto list = content.Load<LocalesList>("locales/locales");
    ASSERT_NE(list, nullptr);
    // Fatal, because the lines below index the first locale and use it as the reference.
    ASSERT_GE(list->locales.size(), 2u);
    EXPECT_EQ(list->locales[0]->language, SystemLanguage::ENGLISH);
    const std::set<std::string> englishKeys = KeysOf(*list->locales[0]);
    bool hasFrench = false;
    for (const auto& locale : list->locales) {
        SCOPED_TRACE(locale.Path());
        hasFrench |= locale->language == SystemLanguage::FRENCH;
        // Set equality works both ways: a key missing from a translation fails, and so does one
        // that English lacks.
        EXPECT_EQ(KeysOf(*locale), englishKeys);
        EXPECT_FALSE(locale->languageCode.empty());
        for (const auto& [key, text] : locale->keys.Pairs())
            EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_TRUE(hasFrench);
    // Checking English is enough here, since the loop above has already held the other locales to
    // the same set.
    for (const char* key :
         {"level_title", "nice_0", "nice_4", "challenge_low_balls_title", "challenge_sniper_desc",
          "challenge_machine_gun_title", "skins_count", "skin_unlock_best_score"})
        EXPECT_TRUE(englishKeys.contains(key)) << key;
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

TEST_F(LocalesContentTest, ALocaleWithUnequalListsOrARepeatedKeyDoesNotLoad) {
    testing::TempFolder temp;
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before the database reads it.
    std::ofstream(temp / "uneven.json")
        << R"({"type":"LocaleDef","language":"English","keys":{"keys":["a","b"],"values":["A"]}})";
    std::ofstream(temp / "twice.json")
        << R"({"type":"LocaleDef","language":"English","keys":{"keys":["a","a"],"values":["A","B"]}})";
    ContentDatabase content(temp.Path());
    EXPECT_EQ(content.Load<LocaleDef>("uneven"), nullptr);
    EXPECT_EQ(content.Load<LocaleDef>("twice"), nullptr);
    // The messages come in the order of the two loads. The key number counts from zero: "key 1" is
    // the second "a".
    EXPECT_EQ(log.Messages(LogLevel::ERROR),
              (std::vector<std::string>{
                  "uneven.json: /: /keys: there are 2 keys and 1 values after deserialization. "
                  "Make sure that both key and value types are serializable.",
                  "twice.json: /: /keys: key 1 repeats an earlier key after deserialization"}));
}

TEST_F(LocalesContentTest, ATranslatedLabelLoadsFromATemplate) {
    testing::TempFolder temp;
    std::filesystem::create_directories(temp / "locales");
    // The manager template names "locales/locales", which must resolve inside the temporary
    // folder.
    std::filesystem::copy(std::filesystem::path(SB_CONTENT_DIR) / "locales", temp / "locales",
                          std::filesystem::copy_options::recursive);
    std::ofstream(temp / "manager.json") << R"({"name":"Localization","components":[
        {"type":"LocalizationManager","localesList":"locales/locales","autoSetLang":true}]})";
    std::ofstream(temp / "label.json") << R"({"name":"Title","components":[
        {"type":"TextLabel"},{"type":"TextWrapper"},{"type":"LocalizedText","key":"level_title"}]})";
    ContentDatabase content(temp.Path());
    // Set before the manager exists, because with autoSetLang it picks its language from the
    // device language.
    Application::SetLanguageOverride(SystemLanguage::FRENCH);
    scene->Instantiate(*content.LoadTemplate("manager"));
    SceneObject* label = scene->Instantiate(*content.LoadTemplate("label"));
    Step();
    // The override outlives the scene, so it is cleared before the first ASSERT, which would leave
    // the test early and pass French on to later ones.
    Application::SetLanguageOverride(std::nullopt);
    ASSERT_NE(label, nullptr);
    // This is the shipped French text of level_title, so rewording it in the content means
    // changing it here too.
    EXPECT_EQ(label->GetComponent<TextLabel>()->Text(), "Niveau");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

} // namespace
} // namespace sb
