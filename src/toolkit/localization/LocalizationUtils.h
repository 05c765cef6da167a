#pragma once

#include <string>
#include <string_view>

namespace sb::Localization {

class LocaleDef;

struct LocalizationUtils {
    // Never fails, so that a gap shows on screen: an empty key gives "", no locale "#####", and a
    // key the locale lacks "#" + key + "#".
    static std::string Localize(const LocaleDef* locale, std::string_view key);
};

} // namespace sb::Localization
