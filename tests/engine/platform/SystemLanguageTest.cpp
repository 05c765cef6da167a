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
    const LocaleCase cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"fr_CA", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"ES", SystemLanguage::Spanish},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::ChineseSimplified},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(LanguageFromLocaleName(c.locale), c.expected) << c.locale;
}

TEST(SystemLanguageTest, TheEnvironmentIsReadInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {{{"LANG", "fr_FR.UTF-8"}}, SystemLanguage::French},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, SystemLanguage::German},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "it_IT"}},
         SystemLanguage::Italian},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}}, SystemLanguage::French},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "xx:pt_BR:es"}}, SystemLanguage::Portuguese},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, SystemLanguage::Japanese},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, SystemLanguage::Unknown},
        {{{"LANGUAGE", "ja"}}, SystemLanguage::Unknown},
        {{{"LANG", "nl_NL"}, {"LANGUAGE", "xx:yy"}}, SystemLanguage::Dutch},
        {{}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        const SystemLanguage got = LanguageFromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.expected) << ::testing::PrintToString(c.env);
    }
}

TEST(SystemLanguageTest, UnknownIs43AndNamesMatchTheEnumeration) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 43);
    const EnumInfo& info = EnumInfoOf<SystemLanguage>();
    EXPECT_EQ(info.values.size(), 44u);
    for (const auto& [name, value] : info.values)
        EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(value)), name);
    EXPECT_EQ(LanguageName(SystemLanguage::English), "English");
    EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

} // namespace
} // namespace sb
