#pragma once

#include "engine/base/Reflect.h"

#include <functional>
#include <string_view>

namespace sb {

// The languages a device may report. Locales and saved data may hold these values: never renumber.
enum class SystemLanguage : int {
    AFRIKAANS = 0,
    ARABIC = 1,
    BASQUE = 2,
    BELARUSIAN = 3,
    BULGARIAN = 4,
    CATALAN = 5,
    CHINESE = 6,
    CZECH = 7,
    DANISH = 8,
    DUTCH = 9,
    ENGLISH = 10,
    ESTONIAN = 11,
    FAROESE = 12,
    FINNISH = 13,
    FRENCH = 14,
    GERMAN = 15,
    GREEK = 16,
    HEBREW = 17,
    HUNGARIAN = 18,
    ICELANDIC = 19,
    INDONESIAN = 20,
    ITALIAN = 21,
    JAPANESE = 22,
    KOREAN = 23,
    LATVIAN = 24,
    LITHUANIAN = 25,
    NORWEGIAN = 26,
    POLISH = 27,
    PORTUGUESE = 28,
    ROMANIAN = 29,
    RUSSIAN = 30,
    SERBO_CROATIAN = 31,
    SLOVAK = 32,
    SLOVENIAN = 33,
    SPANISH = 34,
    SWEDISH = 35,
    THAI = 36,
    TURKISH = 37,
    UKRAINIAN = 38,
    VIETNAMESE = 39,
    CHINESE_SIMPLIFIED = 40,
    CHINESE_TRADITIONAL = 41,
    HINDI = 42,
    UNKNOWN = 43,
};

template <>
const EnumInfo& EnumInfoOf<SystemLanguage>();

// "English", "French"...; values outside the enumeration read as "Unknown".
std::string_view LanguageName(SystemLanguage language);

// The language of a POSIX locale name ("fr_FR.UTF-8", "pt-BR", "zh_TW@x"). "C", "POSIX", an empty
// name and unlisted languages are Unknown.
SystemLanguage LanguageFromLocaleName(std::string_view locale);

// The language of the messages locale as gettext finds it: LANGUAGE's colon-separated list first
// (its first known language), unless the locale is "C" or "POSIX"; then the first set of LC_ALL,
// LC_MESSAGES and LANG. `getenv` reads one variable (null or empty: unset).
SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);

} // namespace sb
