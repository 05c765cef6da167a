/*
 * Checks how a locale name becomes a language, which environment variables supply that name, and
 * that the language names agree with the enumeration's registered values. The environment is
 * passed in as a lookup function, so the tests describe it with a map and leave the real one
 * alone.
 */
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sb {
namespace {

struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

TEST(SystemLanguageTest, LocaleNamesGiveTheirLanguage) {
    // Encoding, modifier, letter case and the choice of '-' or '_' make no difference. Chinese
    // needs more than its language code: the region TW or the script Hant gives traditional, and
    // plain zh gives simplified.
    const LocaleCase cases[] = {
        {"en_US.UTF-8", SystemLanguage::ENGLISH},
        {"fr_FR.UTF-8", SystemLanguage::FRENCH},
        {"fr_CA", SystemLanguage::FRENCH},
        {"de_DE@euro", SystemLanguage::GERMAN},
        {"pt-BR", SystemLanguage::PORTUGUESE},
        {"ES", SystemLanguage::SPANISH},
        {"nb_NO.UTF-8", SystemLanguage::NORWEGIAN},
        {"iw_IL", SystemLanguage::HEBREW},
        {"zh_CN.UTF-8", SystemLanguage::CHINESE_SIMPLIFIED},
        {"zh_TW.UTF-8", SystemLanguage::CHINESE_TRADITIONAL},
        {"zh-Hant-HK", SystemLanguage::CHINESE_TRADITIONAL},
        {"zh", SystemLanguage::CHINESE_SIMPLIFIED},
        {"C", SystemLanguage::UNKNOWN},
        {"C.UTF-8", SystemLanguage::UNKNOWN},
        {"POSIX", SystemLanguage::UNKNOWN},
        {"", SystemLanguage::UNKNOWN},
        {"xx_YY", SystemLanguage::UNKNOWN},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(LanguageFromLocaleName(c.locale), c.expected) << c.locale;
}

TEST(SystemLanguageTest, TheEnvironmentIsReadInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage expected;
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty value counts as unset.
    // LANGUAGE is a list whose first known entry wins, so "xx:pt_BR:es" gives Portuguese, but it
    // is ignored when the locale is C or not set. If it has no known entry, the locale decides, as
    // with nl_NL.
    const Case cases[] = {
        {{{"LANG", "fr_FR.UTF-8"}}, SystemLanguage::FRENCH},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, SystemLanguage::GERMAN},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "it_IT"}},
         SystemLanguage::ITALIAN},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}}, SystemLanguage::FRENCH},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "xx:pt_BR:es"}}, SystemLanguage::PORTUGUESE},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, SystemLanguage::JAPANESE},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, SystemLanguage::UNKNOWN},
        {{{"LANGUAGE", "ja"}}, SystemLanguage::UNKNOWN},
        {{{"LANG", "nl_NL"}, {"LANGUAGE", "xx:yy"}}, SystemLanguage::DUTCH},
        {{}, SystemLanguage::UNKNOWN},
    };
    for (const Case& c : cases) {
        // Null stands for an unset variable. The pointer leads into the case's own map, which
        // outlives the call.
        const SystemLanguage got = LanguageFromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.expected) << ::testing::PrintToString(c.env);
    }
}

TEST(SystemLanguageTest, UnknownIs43AndNamesMatchTheEnumeration) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::UNKNOWN), 43);
    const EnumInfo& info = EnumInfoOf<SystemLanguage>();
    EXPECT_EQ(info.values.size(), 44u);
    for (const auto& [name, value] : info.values)
        EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(value)), name);
    EXPECT_EQ(LanguageName(SystemLanguage::ENGLISH), "English");
    // A number outside the enumeration gets a name too instead of reading past a table.
    EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

} // namespace
} // namespace sb
