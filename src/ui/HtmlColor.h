#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace sb::UI {

// A colour as a tester types it: "#" with 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB,
// RRGGBBAA) or one of the named colours of HTML and CSS, in any case. Anything else is none.
std::optional<Color> ParseHtmlColor(std::string_view text);

// "#RRGGBB" in upper case, alpha left out.
std::string ToHtmlRgb(const Color& color);

} // namespace sb::UI
