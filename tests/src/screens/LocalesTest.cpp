// The five shipped languages carry every key, the screens' own included, and no empty text.
#include "engine/assets/ContentDatabase.h"
#include "engine/platform/SystemLanguage.h"
#include "src/toolkit/localization/LocaleDef.h"
#include "src/toolkit/localization/LocalizationTypes.h"
#include "tests/support/SceneFixture.h"

#include <set>

namespace sb::testing {
namespace {

class ScreensLocalesTest : public SceneFixture {
protected:
    // The locale types have to be registered before the content database loads assets made of
    // them.
    ScreensLocalesTest() { RegisterLocalizationTypes(); }
};

TEST_F(ScreensLocalesTest, FiveLanguagesCompleteForEveryKey) {
    ContentDatabase content(SB_CONTENT_DIR);
    const auto list = content.Load<Localization::LocalesList>("locales/locales");
    // Stops the test here on a failed load, since the lines below dereference the list.
    ASSERT_NE(list, nullptr);
    std::set<SystemLanguage> languages;
    std::set<std::string> english;
    // The first locale in the list is the reference that the others are compared with.
    for (const auto& [key, text] : list->locales.at(0)->keys.Pairs())
        english.insert(key);
    // Comparing the languages with one another cannot reveal a key that is absent from them all,
    // so these keys are asked for by name.
    for (const char* key : {"menu_tap_to_play", "gameover_continue", "gameover_retry", "cleared_title",
                            "game_quit_question", "confirm_yes", "confirm_no", "debug_password"})
        EXPECT_TRUE(english.contains(key)) << key;
    for (const auto& locale : list->locales) {
        SCOPED_TRACE(locale.Path());
        languages.insert(locale->language);
        std::set<std::string> keys;
        for (const auto& [key, text] : locale->keys.Pairs()) {
            keys.insert(key);
            EXPECT_FALSE(text.empty()) << key;
        }
        // Equal sets catch both a key that a language lacks and one that the reference does not
        // have.
        EXPECT_EQ(keys, english);
    }
    EXPECT_EQ(languages, (std::set<SystemLanguage>{SystemLanguage::ENGLISH, SystemLanguage::FRENCH,
                                                   SystemLanguage::SPANISH, SystemLanguage::GERMAN,
                                                   SystemLanguage::PORTUGUESE}));
}

} // namespace
} // namespace sb::testing
