#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sb::SkinsText {

// The current locale's text for a key (the key itself without a localization manager).
std::string Localized(std::string_view key);

// `format` with {0} and {1} replaced; none, with the reason logged, when the text is not a valid
// format (a translation with a stray brace, say). `what` names the text in the log.
std::optional<std::string> Format(const std::string& format, std::int64_t arg0, std::int64_t arg1,
                                  std::string_view what);

} // namespace sb::SkinsText
