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

TEST(SystemLanguageTest, UnknownIs43AndNamesMatchTheEnumeration) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::UNKNOWN), 43);
    const EnumInfo& info = EnumInfoOf<SystemLanguage>();
    EXPECT_EQ(info.values.size(), 44u);
    for (const auto& [name, value] : info.values)
        EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(value)), name);
    EXPECT_EQ(LanguageName(SystemLanguage::ENGLISH), "English");
    EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

} // namespace
} // namespace sb
