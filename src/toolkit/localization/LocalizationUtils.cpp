/*
 * Turns a key into display text, testing for an empty key first so that it gives empty text even
 * without a locale.
 */
#include "src/toolkit/localization/LocalizationUtils.h"

#include "src/toolkit/localization/LocaleDef.h"

namespace sb::Localization {

std::string LocalizationUtils::Localize(const LocaleDef* locale, std::string_view key) {
    if (key.empty())
        return {};
    if (!locale)
        return "#####";
    const std::string k(key);
    if (const std::string* text = locale->Find(k))
        return *text;
    // A missing key "play" shows as "#play#".
    return "#" + k + "#";
}

} // namespace sb::Localization
