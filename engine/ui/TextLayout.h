#pragma once

#include "engine/base/Math.h"
#include "engine/base/Reflect.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT
};
template <>
const EnumInfo& EnumInfoOf<TextAnchor>();

// What happens to lines below the rectangle: they show anyway, or are left out.
enum class VerticalOverflow { OVERFLOW, TRUNCATE };
template <>
const EnumInfo& EnumInfoOf<VerticalOverflow>();

struct TextStyle {
    Color color{1, 1, 1, 1};
    float size = 24;
    FontStyle face = FontStyle::REGULAR;
    int link = -1; // index in StyledText::links
};

// Text as characters, each with its style.
struct StyledText {
    std::u32string chars;
    std::vector<std::uint16_t> styleOf; // one per character
    std::vector<TextStyle> styles;
    std::vector<std::string> links;
    void Clear() {
        chars.clear();
        styleOf.clear();
        styles.clear();
        links.clear();
    }
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);

// Plain text in one style.
void MakePlainText(std::string_view text, const TextStyle& style, StyledText& out);
// Rich text: <b>, <color=#RRGGBB[AA] | name>, <size=N>, <link=id> and their closings. A tag that is not
// one of these, or is malformed, stays in the text as written; false then, with the first one in
// `problem`.
bool ParseRichText(std::string_view text, const TextStyle& base, StyledText& out, std::string& problem);

struct TextLayoutSettings {
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
    bool wrap = true;
    VerticalOverflow verticalOverflow = VerticalOverflow::OVERFLOW;
    float lineSpacing = 1;
    bool bestFit = false;
    float minSize = 10, maxSize = 40; // for best fit, of the base size
    float baseSize = 24;              // the size best fit scales from
    float pixelsPerUnit = 1;          // glyphs are rasterised at size × this, so they stay sharp on screen
};

struct LaidGlyph {
    Vec2 min, max; // in the rectangle's space
    Vec4 uv;
    int page = 0; // of the glyph atlas
    Color color;
    int link = -1;
    int line = 0;
    bool missing = false;
};

struct LaidLine {
    float top = 0, bottom = 0, left = 0, right = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    Vec2 extent{0, 0}; // width of the widest line, height of all lines
    float scale = 1;   // what best fit applied to the sizes
    bool truncated = false;
};

void LayoutText(const StyledText& text, const UiRect& rect, const TextLayoutSettings& settings,
                TextLayout& out);
// The size the text takes unwrapped, or wrapped at `width` when it is positive.
Vec2 MeasureText(const StyledText& text, const TextLayoutSettings& settings, float width);

} // namespace sb
