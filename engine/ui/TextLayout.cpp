/*
 * Turns styled text into placed glyph rectangles. MakePlainText or ParseRichText decodes UTF-8
 * into a StyledText, and LayoutText or MeasureText breaks that into lines through BuildLines,
 * which leaves a list of pens and line spans that index into it. Heights are then worked out from
 * those spans and a per-style metrics cache. Only LayoutText asks for rasterised glyphs, and it
 * may build the lines many times while it searches for a best-fit size. Both share scratch
 * buffers, whose contents last only until the next call on the same thread.
 */
#include "engine/ui/TextLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<TextAnchor>() {
    // The values must run row by row with three columns each, because LayoutText splits them by
    // division: LOWER_CENTER is 7, so its row is 7 / 3 = 2 and its column 7 % 3 = 1.
    static const EnumInfo info{"TextAnchor",
                               {{"UPPER_LEFT", 0},
                                {"UPPER_CENTER", 1},
                                {"UPPER_RIGHT", 2},
                                {"MIDDLE_LEFT", 3},
                                {"MIDDLE_CENTER", 4},
                                {"MIDDLE_RIGHT", 5},
                                {"LOWER_LEFT", 6},
                                {"LOWER_CENTER", 7},
                                {"LOWER_RIGHT", 8}}};
    return info;
}
template <>
const EnumInfo& EnumInfoOf<VerticalOverflow>() {
    static const EnumInfo info{"VerticalOverflow", {{"OVERFLOW", 0}, {"TRUNCATE", 1}}};
    return info;
}

// Appends to `out` without clearing it, which lets ParseRichText add a text piece by piece. The
// lead byte gives the number of continuation bytes and the top bits, and each continuation byte
// adds six more: C3 BC gives 0x03, then 0x03 << 6 | 0x3C = 0xFC, the letter ü.
void DecodeUtf8(std::string_view s, std::u32string& out) {
    constexpr char32_t Replacement = 0xFFFD;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0)
            extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, cp = c & 0x07;
        else {
            // A stray continuation byte, or a byte from F8 up, cannot start a sequence.
            out.push_back(Replacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is not
            // read past it.
            if (i + static_cast<std::size_t>(k) >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // The smallest code point that needs each number of extra bytes. A longer encoding than
        // needed is refused: C0 80 decodes to 0, which is below 0x80.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Only the lead byte is consumed, so E2 82 cut short gives two replacement characters,
            // and a valid character right after a bad byte is not lost.
            out.push_back(Replacement);
            ++i; // resynchronise on the next byte
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

void MakePlainText(std::string_view text, const TextStyle& style, StyledText& out) {
    out.Clear();
    // Empty text gets its style too, because the height of an empty line is read from style 0.
    out.styles.push_back(style);
    DecodeUtf8(text, out.chars);
    out.styleOf.assign(out.chars.size(), 0);
}

namespace {

// Accepts the value with or without a matching pair of quotes. Names are compared exactly, so
// "Red" is not found in the table and goes on to ParseHexColor.
bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2 && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    static const std::pair<std::string_view, Color> named[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},       {"purple", {0.5f, 0, 0.5f, 1}}};
    for (const auto& [name, c] : named)
        if (v == name) {
            out = c;
            return true;
        }
    return ParseHexColor(v, out);
}

// The whole value has to be a number above 0 and at most 500, so "12px" fails because parsing
// stops before its end. Writing the test as !(f > 0) also refuses NaN. `out` is untouched on
// failure.
bool ParseSize(std::string_view v, float& out) {
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || p != v.data() + v.size() || !(f > 0) || f > 500)
        return false;
    out = f;
    return true;
}

} // namespace

// Keeps a stack each for colours, sizes and links and a counter for bold, and derives the current
// style from them after each tag. Tags of different kinds may therefore overlap, and closing one
// brings back what was open before it: with size 20 opened inside size 30, the closing tag returns
// to 30. A tag left open runs to the end of the text and is not reported.
bool ParseRichText(std::string_view text, const TextStyle& base, StyledText& out, std::string& problem) {
    out.Clear();
    problem.clear();
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    std::vector<int> links;
    TextStyle current = base;
    // Reuses an equal style instead of adding another. The first call comes before any tag is
    // applied, so index 0 is the base style, which the layout uses for the height of empty lines.
    auto styleIndex = [&]() -> std::uint16_t {
        for (std::size_t i = 0; i < out.styles.size(); ++i) {
            const TextStyle& s = out.styles[i];
            if (s.color == current.color && s.size == current.size && s.face == current.face &&
                s.link == current.link)
                return static_cast<std::uint16_t>(i);
        }
        out.styles.push_back(current);
        return static_cast<std::uint16_t>(out.styles.size() - 1);
    };
    auto emit = [&](std::string_view part) {
        DecodeUtf8(part, out.chars);
        // Only the characters just added take the current style, since resize leaves the earlier
        // entries alone.
        out.styleOf.resize(out.chars.size(), styleIndex());
    };
    bool ok = true;
    auto broken = [&](std::string_view tag) {
        if (ok)
            problem = fmt::format("broken tag '{}' shown as written", tag);
        ok = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        const std::size_t gt = text.find('>', lt + 1);
        const std::size_t nextLt = text.find('<', lt + 1);
        // A second '<' before the next '>' means the first one opened nothing. It is emitted alone
        // and the scan resumes one character later, so a real tag further on is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            // A lone '<' is just a character; report it only when it looks like a tag.
            const std::string_view rest =
                text.substr(lt, (nextLt == std::string_view::npos ? text.size() : nextLt) - lt);
            if (rest.size() > 1 && (std::isalpha(static_cast<unsigned char>(rest[1])) || rest[1] == '/'))
                broken(rest);
            emit("<");
            i = lt + 1;
            continue;
        }
        const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        const std::string_view whole = text.substr(lt, gt - lt + 1);
        const std::size_t eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
        bool known = true;
        if (name == "b" && eq == std::string_view::npos) {
            ++bold;
        } else if (name == "/b") {
            if (bold > 0)
                --bold;
            else
                known = false;
        } else if (name == "color") {
            Color c;
            if (ParseColor(value, c))
                colors.push_back(c);
            else
                known = false;
        } else if (name == "/color") {
            if (!colors.empty())
                colors.pop_back();
            else
                known = false;
        } else if (name == "size") {
            float s = 0;
            if (ParseSize(value, s))
                sizes.push_back(s);
            else
                known = false;
        } else if (name == "/size") {
            if (!sizes.empty())
                sizes.pop_back();
            else
                known = false;
        } else if (name == "link") {
            std::string_view id = value;
            if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
                id = id.substr(1, id.size() - 2);
            if (!id.empty()) {
                // Each opening adds its own entry, even for a repeated id, so two links to one
                // target keep different indices.
                out.links.emplace_back(id);
                links.push_back(static_cast<int>(out.links.size() - 1));
            } else {
                known = false;
            }
        } else if (name == "/link") {
            if (!links.empty())
                links.pop_back();
            else
                known = false;
        } else {
            known = false;
        }
        if (!known) {
            broken(whole);
            // An unknown tag changed no stack, so it is drawn in the style around it.
            emit(whole);
        }
        // The tag's alpha is multiplied by the base alpha, so fading the base colour fades
        // coloured words too: red with alpha 1 on a base of 0.5 gives 0.5.
        current.color = colors.empty() ? base.color
                                       : Color{colors.back().r, colors.back().g, colors.back().b,
                                               colors.back().a * base.color.a};
        current.size = sizes.empty() ? base.size : sizes.back();
        current.face = bold > 0 ? FontStyle::BOLD : base.face;
        current.link = links.empty() ? -1 : links.back();
        i = gt + 1;
    }
    if (out.styles.empty())
        out.styles.push_back(base);
    return ok;
}

namespace {

// One character placed on its line, before alignment. Spaces get a pen too, but '\n' and '\r' get
// none, so pen indices need not match character indices.
struct Pen {
    float x;     // from the line's start
    Glyph glyph; // in raster pixels
    float unit;  // units per raster pixel
    std::uint16_t style;
    char32_t cp;
};

// `width` leaves out trailing spaces, although their pens stay in the range.
struct LineSpan {
    std::size_t first, last; // [first, last) in pens
    float width;
};

struct StyleCache {
    int pixelSize;
    float ascent, descent, lineHeight; // in units
};

// Breaks the text into lines of pens at one size scale; returns the widest line. Only the layout that
// is drawn rasterises its glyphs: measuring and best fit's trial sizes put nothing in the atlas. A word
// too long for a line is cut where the line ends; brokeWord (when given) says whether that happened.
float BuildLines(const StyledText& text, const TextLayoutSettings& s, float scale, float width,
                 bool rasterise, std::vector<Pen>& pens, std::vector<LineSpan>& lines,
                 std::vector<StyleCache>& styles, bool* brokeWord = nullptr) {
    if (brokeWord)
        *brokeWord = false;
    FontLibrary& fonts = FontLibrary::Get();
    pens.clear();
    lines.clear();
    styles.resize(text.styles.size());
    for (std::size_t i = 0; i < text.styles.size(); ++i) {
        const TextStyle& st = text.styles[i];
        StyleCache& c = styles[i];
        // The raster size is a whole number of pixels, and `unit` makes up for the rounding: size
        // 24 at 1.3 pixels per unit is 31.2, rasterised at 31, with 24 / 31 = 0.774 units per
        // pixel. The minimum of 1 keeps that division defined.
        c.pixelSize = std::max(1, static_cast<int>(std::lround(st.size * scale * s.pixelsPerUnit)));
        const FontMetrics m = fonts.Metrics(st.face, c.pixelSize);
        const float unit = (st.size * scale) / static_cast<float>(c.pixelSize);
        c.ascent = m.ascent * unit;
        c.descent = m.descent * unit;
        c.lineHeight = m.LineHeight() * unit;
    }
    const bool wrap = s.wrap && width > 0;
    float widest = 0;
    float x = 0;
    std::size_t lineStart = 0;
    // Pen index of the last space on the current line; the maximum value means there is none.
    std::size_t lastSpace = std::numeric_limits<std::size_t>::max();
    // Closes the line before pen `end`, which lies before the last pen when a word is carried.
    // Resetting lastSpace keeps a space of the closed line from serving as a break point again.
    auto endLine = [&](std::size_t end) {
        // Trailing spaces take no room at the end of a line.
        float w = 0;
        for (std::size_t k = end; k > lineStart; --k) {
            const Pen& p = pens[k - 1];
            if (p.cp != ' ') {
                w = p.x + p.glyph.advance * p.unit;
                break;
            }
        }
        lines.push_back({lineStart, end, w});
        widest = std::max(widest, w);
        lineStart = end;
        lastSpace = std::numeric_limits<std::size_t>::max();
    };
    const std::size_t n = text.chars.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t cp = text.chars[i];
        if (cp == '\n') {
            // Text ending in '\n' gets one more, empty line, because endLine runs once again after
            // the loop.
            endLine(pens.size());
            x = 0;
            continue;
        }
        // Skipping '\r' makes a "\r\n" pair a single break.
        if (cp == '\r')
            continue;
        const std::uint16_t si = text.styleOf[i];
        const StyleCache& c = styles[si];
        const TextStyle& st = text.styles[si];
        Pen pen{
            x, rasterise ? fonts.GetGlyph(st.face, cp, c.pixelSize) : fonts.Measure(st.face, cp, c.pixelSize),
            (st.size * scale) / static_cast<float>(c.pixelSize), si, cp};
        const float advance = pen.glyph.advance * pen.unit;
        // A space never causes a break; it hangs over the end instead. The line must already hold
        // a pen, so a glyph wider than the whole width is still placed. The tolerance absorbs
        // rounding error when the text fits exactly.
        if (wrap && cp != ' ' && pens.size() > lineStart && x + advance > width + 1e-3f) {
            if (lastSpace != std::numeric_limits<std::size_t>::max() && lastSpace + 1 < pens.size() + 1) {
                // Carry the word after the last space to the next line.
                const std::size_t carry = lastSpace + 1;
                endLine(carry);
                // With a width of 50 and advances of 10, "abc def" breaks at 'e', where x is 50.
                // The space is pen 3, so the line closed before pen 4. Now 'd' moves from 40 to 0
                // and x drops to 10, where 'e' goes. If the space is the last pen, nothing is
                // carried and x becomes 0.
                const float shift = carry < pens.size() ? pens[carry].x : x;
                for (std::size_t k = carry; k < pens.size(); ++k)
                    pens[k].x -= shift;
                x -= shift;
            } else {
                endLine(pens.size());
                x = 0;
                if (brokeWord)
                    *brokeWord = true;
            }
            // The pen was made before the break was known and still holds the old position.
            pen.x = x;
        }
        if (cp == ' ')
            lastSpace = pens.size();
        pens.push_back(pen);
        x += advance;
    }
    endLine(pens.size());
    return widest;
}

// Descents are negative, and the largest line height can be too small when one style reaches
// highest and another lowest: ascents 20 and 18 with descents -5 and -9 need 20 + 9 = 29, even if
// neither line height is above 28. An empty line has no pens and takes its metrics from
// `fallback`.
float LineHeight(const LineSpan& line, const std::vector<Pen>& pens, const std::vector<StyleCache>& styles,
                 std::uint16_t fallback, float& ascent) {
    float a = 0, d = 0, h = 0;
    if (line.first == line.last) {
        const StyleCache& c = styles[fallback];
        ascent = c.ascent;
        return c.lineHeight;
    }
    for (std::size_t k = line.first; k < line.last; ++k) {
        const StyleCache& c = styles[pens[k].style];
        a = std::max(a, c.ascent);
        d = std::min(d, c.descent);
        h = std::max(h, c.lineHeight);
    }
    ascent = a;
    return std::max(h, a - d);
}

float TotalHeight(const std::vector<LineSpan>& lines, const std::vector<Pen>& pens,
                  const std::vector<StyleCache>& styles, float spacing) {
    float total = 0, ascent = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float h = LineHeight(lines[i], pens, styles, 0, ascent);
        total += i + 1 < lines.size() ? h * spacing : h;
    }
    return total;
}

// Kept between calls so their capacity is reused, with one set per thread so that layouts on
// different threads do not mix.
thread_local std::vector<Pen> scratchPens;
thread_local std::vector<LineSpan> scratchLines;
thread_local std::vector<StyleCache> scratchStyles;

} // namespace

// Measures at scale 1, so best fit, alignment and truncation have no say in the result.
Vec2 MeasureText(const StyledText& text, const TextLayoutSettings& settings, float width) {
    TextLayoutSettings s = settings;
    s.wrap = width > 0 && settings.wrap;
    const float widest = BuildLines(text, s, 1, width, false, scratchPens, scratchLines, scratchStyles);
    return {widest, TotalHeight(scratchLines, scratchPens, scratchStyles, settings.lineSpacing)};
}

// Chooses the scale, builds the lines at it, counts the lines to keep, then places their glyphs
// from the top down.
void LayoutText(const StyledText& text, const UiRect& rect, const TextLayoutSettings& s, TextLayout& out) {
    out.glyphs.clear();
    out.lines.clear();
    out.truncated = false;
    std::vector<Pen>& pens = scratchPens;
    std::vector<LineSpan>& lines = scratchLines;
    std::vector<StyleCache>& styles = scratchStyles;
    float scale = 1;
    float widest = 0;
    // The scale is relative to baseSize, so without a positive base size the search is skipped and
    // the scale stays 1.
    if (s.bestFit && s.baseSize > 0) {
        // The largest whole size between min and max at which everything fits the rectangle, with
        // every word whole when some size allows it: "Zurück" shrinks rather than ending in "k".
        const int smallest = std::max(1, static_cast<int>(std::floor(s.minSize)));
        // A maximum below the minimum is raised to it, so the range holds at least one size.
        const int largest = std::max(smallest, static_cast<int>(std::floor(s.maxSize)));
        auto largestFitting = [&](bool wholeWords) {
            int lo = smallest, hi = largest, best = 0;
            // Halving the range assumes that when a size fits, smaller ones do too. From 10 to 40
            // the first try is 25; if it fits, 26 to 40 remain and the next try is 33. A result of
            // 0 means no size fitted.
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                // One factor applies to all styles, so sizes in rich text keep their proportions:
                // base 24 tried at 18 gives 0.75, and a span of size 40 becomes 30.
                const float k = static_cast<float>(mid) / s.baseSize;
                bool broke = false;
                const float w = BuildLines(text, s, k, rect.width, false, pens, lines, styles, &broke);
                if (w <= rect.width + 1e-3f && !(wholeWords && broke) &&
                    TotalHeight(lines, pens, styles, s.lineSpacing) <= rect.height + 1e-3f) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            return best;
        };
        int best = largestFitting(true);
        // The second search lets words be cut. If no size fits even then, the smallest is used.
        if (best == 0)
            best = std::max(smallest, largestFitting(false));
        scale = static_cast<float>(best) / s.baseSize;
    }
    // The lines are built again after a search, because the last size tried need not be the best
    // one and the trials only measured their glyphs.
    widest = BuildLines(text, s, scale, rect.width, true, pens, lines, styles);
    out.scale = scale;

    // Lines that fit (all of them unless truncating).
    std::size_t shown = lines.size();
    float total = 0;
    {
        float ascent = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float h = LineHeight(lines[i], pens, styles, 0, ascent);
            // Tests the line's bare height, since spacing below the last kept line takes no room.
            // With three lines of 30, spacing 1.5 and a height of 80, the second ends at 45 + 30 =
            // 75 and stays; the third would end at 90 + 30 = 120 and is cut.
            if (s.verticalOverflow == VerticalOverflow::TRUNCATE && total + h > rect.height + 1e-3f) {
                shown = i;
                out.truncated = true;
                break;
            }
            total += i + 1 < lines.size() ? h * s.lineSpacing : h;
        }
        // In that example `total` stands at 90 here and goes back to 75, the height that middle
        // and lower alignment need.
        if (shown < lines.size() && shown > 0) {
            // The last kept line carried spacing it no longer needs.
            total = TotalHeight({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(shown)}, pens,
                                styles, s.lineSpacing);
        } else if (shown == 0) {
            total = 0;
        }
    }
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    // y points up, so the first line starts at the upper edge. In a rectangle 100 high, a centred
    // text of 60 starts 20 lower. Text taller than the rectangle sticks out at both ends when
    // centred, and at the top when aligned to the bottom.
    float top = rect.y + rect.height;
    if (row == 1)
        top -= (rect.height - total) * 0.5f;
    else if (row == 2)
        top = rect.y + total;
    out.extent = {widest, total};
    out.glyphs.reserve(pens.size());
    for (std::size_t li = 0; li < shown; ++li) {
        const LineSpan& line = lines[li];
        float ascent = 0;
        const float h = LineHeight(line, pens, styles, 0, ascent);
        float left = rect.x;
        if (column == 1)
            left += (rect.width - line.width) * 0.5f;
        else if (column == 2)
            left += rect.width - line.width;
        // The tallest ascent sets one baseline for the whole line, so mixed sizes stand level.
        const float baseline = top - ascent;
        out.lines.push_back({top, top - h, left, left + line.width});
        for (std::size_t k = line.first; k < line.last; ++k) {
            const Pen& p = pens[k];
            // A glyph with nothing to draw has already taken its room through the pen positions.
            // Entries in out.glyphs therefore do not line up with characters.
            if (p.glyph.size.x <= 0)
                continue;
            LaidGlyph g;
            // The offset runs from the pen's place on the baseline in raster pixels, so it is
            // scaled to units first.
            g.min = {left + p.x + p.glyph.offset.x * p.unit, baseline + p.glyph.offset.y * p.unit};
            g.max = g.min + p.glyph.size * p.unit;
            g.uv = p.glyph.uv;
            g.page = p.glyph.page;
            const TextStyle& st = text.styles[p.style];
            g.color = st.color;
            g.link = st.link;
            g.line = static_cast<int>(li);
            g.missing = p.glyph.missing;
            out.glyphs.push_back(g);
        }
        top -= h * s.lineSpacing;
    }
}

} // namespace sb
