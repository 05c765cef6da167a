/*
 * Turns locale names and environment variables into a SystemLanguage, and languages into display
 * names. The environment lookup only picks which locale strings to try; each goes through
 * LanguageFromLocaleName, which normalises it and searches the code table. UNKNOWN is the common
 * answer for whatever cannot be matched, and the environment lookup relies on it to move on to the
 * next candidate. The name table serves both LanguageName and the reflection data.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sb {

namespace {

struct LanguageEntry {
    SystemLanguage language;
    const char* name;
};

// Read in both directions: by LanguageName for display and by EnumInfoOf for reflection. A new
// enumerator needs a row here, otherwise it reads as "Unknown" and is absent from the reflected
// values.
constexpr LanguageEntry Languages[] = {
    {SystemLanguage::AFRIKAANS, "Afrikaans"},
    {SystemLanguage::ARABIC, "Arabic"},
    {SystemLanguage::BASQUE, "Basque"},
    {SystemLanguage::BELARUSIAN, "Belarusian"},
    {SystemLanguage::BULGARIAN, "Bulgarian"},
    {SystemLanguage::CATALAN, "Catalan"},
    {SystemLanguage::CHINESE, "Chinese"},
    {SystemLanguage::CZECH, "Czech"},
    {SystemLanguage::DANISH, "Danish"},
    {SystemLanguage::DUTCH, "Dutch"},
    {SystemLanguage::ENGLISH, "English"},
    {SystemLanguage::ESTONIAN, "Estonian"},
    {SystemLanguage::FAROESE, "Faroese"},
    {SystemLanguage::FINNISH, "Finnish"},
    {SystemLanguage::FRENCH, "French"},
    {SystemLanguage::GERMAN, "German"},
    {SystemLanguage::GREEK, "Greek"},
    {SystemLanguage::HEBREW, "Hebrew"},
    {SystemLanguage::HUNGARIAN, "Hungarian"},
    {SystemLanguage::ICELANDIC, "Icelandic"},
    {SystemLanguage::INDONESIAN, "Indonesian"},
    {SystemLanguage::ITALIAN, "Italian"},
    {SystemLanguage::JAPANESE, "Japanese"},
    {SystemLanguage::KOREAN, "Korean"},
    {SystemLanguage::LATVIAN, "Latvian"},
    {SystemLanguage::LITHUANIAN, "Lithuanian"},
    {SystemLanguage::NORWEGIAN, "Norwegian"},
    {SystemLanguage::POLISH, "Polish"},
    {SystemLanguage::PORTUGUESE, "Portuguese"},
    {SystemLanguage::ROMANIAN, "Romanian"},
    {SystemLanguage::RUSSIAN, "Russian"},
    {SystemLanguage::SERBO_CROATIAN, "SerboCroatian"},
    {SystemLanguage::SLOVAK, "Slovak"},
    {SystemLanguage::SLOVENIAN, "Slovenian"},
    {SystemLanguage::SPANISH, "Spanish"},
    {SystemLanguage::SWEDISH, "Swedish"},
    {SystemLanguage::THAI, "Thai"},
    {SystemLanguage::TURKISH, "Turkish"},
    {SystemLanguage::UKRAINIAN, "Ukrainian"},
    {SystemLanguage::VIETNAMESE, "Vietnamese"},
    {SystemLanguage::CHINESE_SIMPLIFIED, "ChineseSimplified"},
    {SystemLanguage::CHINESE_TRADITIONAL, "ChineseTraditional"},
    {SystemLanguage::HINDI, "Hindi"},
    {SystemLanguage::UNKNOWN, "Unknown"},
};

struct CodeEntry {
    const char* code; // ISO 639-1, plus the old codes some systems still report
    SystemLanguage language;
};

// Codes must be lower case, since they are compared with a lowered name. Several codes may share a
// language, as "he" and "iw" do. There is no "zh" row because Chinese depends on more than the
// language code and is settled before this table is searched.
constexpr CodeEntry Codes[] = {
    {"af", SystemLanguage::AFRIKAANS},      {"ar", SystemLanguage::ARABIC},
    {"eu", SystemLanguage::BASQUE},         {"be", SystemLanguage::BELARUSIAN},
    {"bg", SystemLanguage::BULGARIAN},      {"ca", SystemLanguage::CATALAN},
    {"cs", SystemLanguage::CZECH},          {"da", SystemLanguage::DANISH},
    {"nl", SystemLanguage::DUTCH},          {"en", SystemLanguage::ENGLISH},
    {"et", SystemLanguage::ESTONIAN},       {"fo", SystemLanguage::FAROESE},
    {"fi", SystemLanguage::FINNISH},        {"fr", SystemLanguage::FRENCH},
    {"de", SystemLanguage::GERMAN},         {"el", SystemLanguage::GREEK},
    {"he", SystemLanguage::HEBREW},         {"iw", SystemLanguage::HEBREW},
    {"hu", SystemLanguage::HUNGARIAN},      {"is", SystemLanguage::ICELANDIC},
    {"id", SystemLanguage::INDONESIAN},     {"in", SystemLanguage::INDONESIAN},
    {"it", SystemLanguage::ITALIAN},        {"ja", SystemLanguage::JAPANESE},
    {"ko", SystemLanguage::KOREAN},         {"lv", SystemLanguage::LATVIAN},
    {"lt", SystemLanguage::LITHUANIAN},     {"no", SystemLanguage::NORWEGIAN},
    {"nb", SystemLanguage::NORWEGIAN},      {"nn", SystemLanguage::NORWEGIAN},
    {"pl", SystemLanguage::POLISH},         {"pt", SystemLanguage::PORTUGUESE},
    {"ro", SystemLanguage::ROMANIAN},       {"ru", SystemLanguage::RUSSIAN},
    {"sr", SystemLanguage::SERBO_CROATIAN}, {"hr", SystemLanguage::SERBO_CROATIAN},
    {"bs", SystemLanguage::SERBO_CROATIAN}, {"sh", SystemLanguage::SERBO_CROATIAN},
    {"sk", SystemLanguage::SLOVAK},         {"sl", SystemLanguage::SLOVENIAN},
    {"es", SystemLanguage::SPANISH},        {"sv", SystemLanguage::SWEDISH},
    {"th", SystemLanguage::THAI},           {"tr", SystemLanguage::TURKISH},
    {"uk", SystemLanguage::UKRAINIAN},      {"vi", SystemLanguage::VIETNAMESE},
    {"hi", SystemLanguage::HINDI},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

template <>
const EnumInfo& EnumInfoOf<SystemLanguage>() {
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const EnumInfo info = [] {
        EnumInfo e;
        e.name = "SystemLanguage";
        for (const LanguageEntry& l : Languages)
            e.values.emplace_back(l.name, static_cast<std::int64_t>(l.language));
        return e;
    }();
    return info;
}

std::string_view LanguageName(SystemLanguage language) {
    for (const LanguageEntry& l : Languages)
        if (l.language == language)
            return l.name;
    return "Unknown";
}

SystemLanguage LanguageFromLocaleName(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = locale.find_first_of(".@");
    // With no codeset or modifier, end is npos and substr keeps the whole text. "pt_BR.UTF-8"
    // becomes "pt_br".
    const std::string name = Lower(locale.substr(0, end));
    const std::size_t split = name.find_first_of("_-");
    const std::string language = name.substr(0, split);
    // The npos case needs its own branch: npos + 1 wraps to 0, and "fr" would then give "fr" as
    // its own territory.
    const std::string rest = split == std::string::npos ? std::string() : name.substr(split + 1);

    // "zh_TW" leaves rest as "tw" and "zh-Hant-HK" leaves "hant-hk", which is why the script is
    // matched as a prefix. "zh-Hans-HK" leaves "hans-hk", which equals no territory, so the script
    // outweighs Hong Kong and the result is simplified.
    if (language == "zh") {
        // Script first (zh-Hant), then the territories that write traditional characters.
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::CHINESE_TRADITIONAL;
        // A bare "zh" also ends here; the general CHINESE value is not returned by this function.
        return SystemLanguage::CHINESE_SIMPLIFIED;
    }
    // The whole code must match, so "fil" is not taken for "fi". "C" and "POSIX" arrive as "c" and
    // "posix", match no row and end as UNKNOWN.
    for (const CodeEntry& c : Codes)
        if (language == c.code)
            return c.language;
    return SystemLanguage::UNKNOWN;
}

SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    std::string_view locale;
    // The first variable with text wins, even if its language turns out to be unlisted. An empty
    // LC_ALL counts as unset and lets LC_MESSAGES or LANG decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value) {
            // This is a view of the string getenv returned, which must stay valid while LANGUAGE
            // is fetched below, because locale is read again afterwards.
            locale = value;
            break;
        }
    }
    // The codeset is cut off so that "C.UTF-8" is recognised as "C" and switches the LANGUAGE list
    // off too.
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    const char* list = getenv("LANGUAGE");
    if (list && *list && !base.empty() && base != "C" && base != "POSIX") {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // With LANG "en_US.UTF-8" and LANGUAGE "xx:de:fr", "xx" is UNKNOWN and skipped, then
            // "de" returns GERMAN. Empty items, as in "::", are skipped the same way.
            const SystemLanguage language = LanguageFromLocaleName(rest.substr(0, colon));
            if (language != SystemLanguage::UNKNOWN)
                return language;
            // After the last item there is no colon, and the empty view ends the loop.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return LanguageFromLocaleName(locale);
}

} // namespace sb
