#pragma once

#include "engine/base/Reflect.h"

#include <functional>
#include <string_view>

namespace sb {

// The languages a device may report. Locales and saved data may hold these values: never renumber.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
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
