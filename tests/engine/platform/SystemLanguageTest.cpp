#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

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
