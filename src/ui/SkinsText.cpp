/*
 * Looks up localized texts and fills in their two numbers, turning a malformed format into a
 * logged error and an empty result instead of an exception.
 */
#include "src/ui/SkinsText.h"

#include "engine/base/Log.h"
#include "src/toolkit/localization/LocalizationManager.h"

#include <fmt/format.h>

namespace sb::SkinsText {

std::string Localized(std::string_view key) {
    const auto* manager = Localization::LocalizationManager::Instance();
    return manager ? manager->Localize(key) : std::string(key);
}

std::optional<std::string> Format(const std::string& format, std::int64_t arg0, std::int64_t arg1,
                                  std::string_view what) {
    try {
        // The format comes from data, so it can only be checked at run time, where a mistake
        // throws.
        return fmt::format(fmt::runtime(format), arg0, arg1);
    } catch (const fmt::format_error& e) {
        Log::Error(fmt::format("Cannot format the text of {} (\"{}\"): {}", what, format, e.what()));
        return std::nullopt;
    }
}

} // namespace sb::SkinsText
