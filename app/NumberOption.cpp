/*
 * Accepts a text only if the whole of it is one finite number within inclusive bounds; the CLI11
 * validator wraps the same check, and an empty message means success.
 */
#include "app/NumberOption.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace sb {

std::string CheckBoundedNumber(const std::string& text, double min, double max) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12abc" fails here.
    if (text.empty() || end != text.c_str() + text.size())
        return fmt::format("'{}' is not a number", text);
    if (!std::isfinite(value) || value < min || value > max)
        return fmt::format("'{}' is not a number from {} to {}", text, min, max);
    return {};
}

CLI::Validator BoundedNumber(double min, double max) {
    return CLI::Validator([min, max](std::string& text) { return CheckBoundedNumber(text, min, max); },
                          fmt::format("NUMBER in [{} - {}]", min, max));
}

} // namespace sb
