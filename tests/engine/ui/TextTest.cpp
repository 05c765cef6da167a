// Text from TrueType glyphs: wrapping, alignment, UTF-8, missing glyphs, rich text, best fit, fonts.
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/UiFixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

namespace sb::testing {
namespace {

using TextTest = UiFixture;

// Runs the layout on plain text without a label, scene or canvas, so tests can check lines and
// glyphs in the rectangle's own coordinates, where y grows upwards. The result is returned by
// value and does not depend on the styled text, which is local.
TextLayout Lay(std::string_view text, UiRect rect, TextLayoutSettings s = {}, float size = 24) {
    StyledText styled;
    TextStyle style;
    style.size = size;
    MakePlainText(text, style, styled);
    TextLayout out;
    LayoutText(styled, rect, s, out);
    return out;
}

TEST_F(TextTest, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string want;
    };
    // Each byte that cannot be part of a valid character gives one U+FFFD, and decoding resumes at
    // the very next byte: three bytes that encode a surrogate give three marks, not one. The four
    // valid bytes of the last case give a single character. The literal after \xFF is split
    // because a hex escape takes in every hex digit that follows, and b is one.
    const Case cases[] = {
        {"Ça été", U"Ça été"},
        {"Größe ação ¡olé!", U"Größe ação ¡olé!"},
        {"★♥⚙▶✓✕", U"★♥⚙▶✓✕"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},                     // cut short
        {"\xE2\x98", U"\uFFFD\uFFFD"},           // cut short, two bytes
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        DecodeUtf8(c.bytes, got);
        EXPECT_EQ(got, c.want) << c.bytes;
    }
}

TEST_F(TextTest, WrapsAtSpacesAndAligns) {
    const UiRect rect{0, 0, 200, 400};
    TextLayoutSettings s;
    const TextLayout wrapped = Lay("The quick brown fox jumps over the lazy dog", rect, s);
    ASSERT_GE(wrapped.lines.size(), 3u);
    // One unit of slack on either side allows for strokes that reach slightly past a glyph's
    // advance.
    for (const LaidGlyph& g : wrapped.glyphs) {
        EXPECT_GE(g.min.x, -1.0f);
        EXPECT_LE(g.max.x, 201.0f) << "no glyph outside the rectangle";
    }
    // Since y grows upwards, each further line must have a smaller top.
    for (std::size_t i = 1; i < wrapped.lines.size(); ++i)
        EXPECT_LT(wrapped.lines[i].top, wrapped.lines[i - 1].top);
    EXPECT_NEAR(wrapped.lines[0].top, 400, 1e-3f) << "upper alignment starts at the top";

    s.wrap = false;
    EXPECT_EQ(Lay("The quick brown fox jumps over the lazy dog", rect, s).lines.size(), 1u);
    // A word longer than the line breaks inside itself rather than overflowing.
    s.wrap = true;
    // There is no space to break at, so the only way to stay within 100 units is to break between
    // letters.
    const TextLayout longWord = Lay("Supercalifragilisticexpialidocious", {0, 0, 100, 400}, s);
    EXPECT_GE(longWord.lines.size(), 2u);
    // Two line breaks in a row leave an empty line between them, which counts: one, two, an empty
    // line and four.
    EXPECT_EQ(Lay("one\ntwo\n\nfour", rect, s).lines.size(), 4u);

    s.alignment = TextAnchor::MIDDLE_CENTER;
    const TextLayout centred = Lay("Hi", rect, s);
    ASSERT_EQ(centred.lines.size(), 1u);
    // Compares the margins on both sides, so the check holds whatever the width of the text. The
    // next one does the same around y 200, the middle of a rectangle 400 high.
    EXPECT_NEAR(centred.lines[0].left - rect.x, rect.x + rect.width - centred.lines[0].right, 0.01f);
    EXPECT_NEAR(centred.lines[0].top - 200, 200 - centred.lines[0].bottom, 0.01f);
    s.alignment = TextAnchor::LOWER_RIGHT;
    const TextLayout right = Lay("Hi", rect, s);
    EXPECT_NEAR(right.lines[0].right, 200, 0.01f);
    EXPECT_NEAR(right.lines[0].bottom, 0, 0.01f);
}

TEST_F(TextTest, AccentsAreRealGlyphsAndMissingOnesAreVisibleBoxes) {
    FontLibrary& fonts = FontLibrary::Get();
    // Without the regular face every glyph comes back as a missing box and the checks below would
    // fail for an unrelated reason, so the test stops here.
    ASSERT_TRUE(fonts.HasFace(FontStyle::REGULAR)) << "fonts-dejavu-core is needed";
    for (char32_t c : std::u32string(U"éèçàüöäßñãõ¡¿★♥⚙▶✓✕")) {
        const Glyph g = fonts.GetGlyph(FontStyle::REGULAR, c, 24);
        // Printed as a number, since a char32_t has no readable form in a stream.
        EXPECT_FALSE(g.missing) << static_cast<unsigned>(c);
        EXPECT_GT(g.size.x * g.size.y, 0) << static_cast<unsigned>(c);
    }
    // A character the face lacks (a CJK ideograph) still takes room and draws a box.
    const TextLayout t = Lay("a\u4E2Db", {0, 0, 300, 100});
    // A character without a glyph keeps its own entry, so the box is at index 1 and the letters
    // around it stay in order.
    ASSERT_EQ(t.glyphs.size(), 3u);
    EXPECT_TRUE(t.glyphs[1].missing);
    EXPECT_GT(t.glyphs[1].max.x - t.glyphs[1].min.x, 5);
    // The box has an advance like any glyph: the next letter starts beyond its right edge and does
    // not overlap it.
    EXPECT_GT(t.glyphs[2].min.x, t.glyphs[1].max.x);
}

TEST_F(TextTest, RichTextStylesRunsAndShowsBrokenTagsAsWritten) {
    StyledText text;
    std::string problem;
    TextStyle base;
    base.color = {1, 1, 1, 1};
    ASSERT_TRUE(
        ParseRichText("a<b>b</b><color=#FF0000>c</color><size=40>d</size><link=\"https://x.org\">e</link>",
                      base, text, problem))
        << problem;
    ASSERT_EQ(text.chars, U"abcde");
    // Goes from a character to its style: styleOf holds an index into styles for every character,
    // with the tags already removed from chars. It returns a copy, because text is parsed into
    // again below.
    const auto style = [&](std::size_t i) { return text.styles[text.styleOf[i]]; };
    EXPECT_EQ(style(0).face, FontStyle::REGULAR);
    EXPECT_EQ(style(1).face, FontStyle::BOLD);
    // Six hex digits give no alpha, and the colour comes out opaque.
    EXPECT_EQ(style(2).color, Color(1, 0, 0, 1));
    EXPECT_EQ(style(3).size, 40);
    // A link is stored as an index into links, so it must be right before it is used on the next
    // line.
    ASSERT_EQ(style(4).link, 0);
    EXPECT_EQ(text.links[0], "https://x.org");

    struct Case {
        const char* text;
        const char32_t* shown;
    };
    // An unknown tag, a bad hex digit, a closing tag with nothing open, a negative size and a tag
    // that never ends. When an opening tag is refused its closing tag is shown as well, as in the
    // colour case.
    const Case broken[] = {
        {"<wobble>x", U"<wobble>x"}, {"<color=#GG0000>x</color>", U"<color=#GG0000>x</color>"},
        {"x</b>", U"x</b>"},         {"<size=-3>x", U"<size=-3>x"},
        {"<b x", U"<b x"},
    };
    // The same StyledText is reused for every case, so the comparison also shows that each parse
    // replaces the earlier characters instead of adding to them. A failed parse still leaves text
    // fit to draw.
    for (const Case& c : broken) {
        EXPECT_FALSE(ParseRichText(c.text, base, text, problem)) << c.text;
        EXPECT_EQ(text.chars, c.shown) << c.text;
        EXPECT_FALSE(problem.empty());
    }
    // A '<' followed by a space does not start a tag, unlike '<b x' above, where a name follows
    // and the end is missing.
    EXPECT_TRUE(ParseRichText("3 < 4", base, text, problem)) << "a lone '<' is just text";
    EXPECT_EQ(text.chars, U"3 < 4");

    SceneObject* o = scene->CreateObject("Note", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {400, 100});
    auto* label = o->AddComponent<RichTextLabel>();
    label->SetText("Tap <b>here<b>");
    // Replaces the first text before anything asks for a mesh. The second text is then meshed
    // twice and must be reported only once.
    label->SetText("Oops <wobble>");
    label->Mesh();
    label->Mesh();
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1u) << "logged once per text";
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "Rich text of 'Note': broken tag '<wobble>' shown as written"));
}

TEST_F(TextTest, LinksAreFoundUnderAPoint) {
    SceneObject* o = scene->CreateObject("Terms", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {500, 60});
    auto* label = o->AddComponent<RichTextLabel>();
    label->SetText("Read the <link=https://example.com/terms>terms</link> now");
    const TextLayout& layout = label->Layout();
    Vec2 linkCentre{0, 0};
    // Takes the centre of the first glyph that belongs to link 0, so the point is surely on the
    // link whatever the font's measurements are.
    for (const LaidGlyph& g : layout.glyphs)
        if (g.link == 0) {
            linkCentre = (g.min + g.max) * 0.5f;
            break;
        }
    EXPECT_EQ(label->LinkAt(linkCentre), "https://example.com/terms");
    // A point just inside the first letter, which comes before the link: text outside a link gives
    // an empty string.
    EXPECT_EQ(label->LinkAt(layout.glyphs.front().min + Vec2{1, 1}), "");
}

TEST_F(TextTest, BestFitAndTruncationKeepTextInsideItsRectangle) {
    const std::string text = "A long sentence that cannot fit at its largest size in a small box";
    const UiRect box{0, 0, 160, 60};
    TextLayoutSettings s;
    s.bestFit = true;
    s.minSize = 6;
    s.maxSize = 40;
    s.baseSize = 24;
    const TextLayout fitted = Lay(text, box, s);
    // The scale multiplies the style's size, which Lay sets to 24. A scale below 1 therefore means
    // the text shrank, and scale * 24 is the size actually used, here not below the minimum of 6.
    EXPECT_LT(fitted.scale, 1.0f);
    EXPECT_GE(fitted.scale * 24, 6.0f);
    EXPECT_LE(fitted.extent.y, 60.01f);
    s.bestFit = true;
    const TextLayout grows = Lay("Hi", {0, 0, 300, 200}, s);
    // The scale works upwards as well: 40 / 24 is about 1.67.
    EXPECT_NEAR(grows.scale * 24, 40, 1e-3f) << "short text grows to the maximum";

    // Back to the defaults, so best fit is off and the text keeps its size of 24. Only the
    // overflow setting now decides what happens to the lines that do not fit.
    s = {};
    s.verticalOverflow = VerticalOverflow::TRUNCATE;
    const TextLayout cut = Lay(text, box, s);
    EXPECT_TRUE(cut.truncated);
    // The rectangle's lower edge is at 0, so every line that was kept lies wholly inside it.
    for (const LaidLine& l : cut.lines)
        EXPECT_GE(l.bottom, -0.01f);
    s.verticalOverflow = VerticalOverflow::OVERFLOW;
    // The same text with overflow allowed keeps the lines that truncation dropped, which shows
    // that some really were dropped.
    EXPECT_GT(Lay(text, box, s).lines.size(), cut.lines.size());
}

// A box tall enough for two lines and too narrow for the word at its largest size: best fit shrinks the
// word rather than cutting it, and cuts only a word that no allowed size keeps whole.
TEST_F(TextTest, BestFitShrinksAWordBeforeCuttingIt) {
    struct Case {
        const char* name;
        const char* text;
        float minSize;
        std::size_t lines;
    };
    // The first two cases may shrink down to 6, so each word stays whole and the number of lines
    // equals the number of words. In the last, 30 is the smallest size allowed and the word is
    // still wider than 90, so it is split over two lines.
    const Case cases[] = {
        {"one word shrinks onto one line", "Zur\u00fcck", 6, 1},
        {"two words take a line each", "Zur\u00fcck Zur\u00fcck", 6, 2},
        {"a word too long at the smallest size is cut", "\u00dcberspringen", 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutSettings s;
        s.bestFit = true;
        s.minSize = c.minSize;
        s.maxSize = 40;
        s.baseSize = 40;
        const TextLayout t = Lay(c.text, {0, 0, 90, 100}, s);
        EXPECT_EQ(t.lines.size(), c.lines);
        // The width holds for a cut word too: its pieces are broken to fit and do not stick out.
        EXPECT_LE(t.extent.x, 90.01f);
    }
}

TEST_F(TextTest, AMissingFontFileIsLoggedAndTextShowsAsBoxes) {
    FontLibrary& fonts = FontLibrary::Get();
    // A copy, because the library is shared by the other tests and has to be pointed back at its
    // real directory before this one ends.
    const std::filesystem::path kept = fonts.Directory();
    // Faces already loaded must be dropped with the old directory, otherwise the text would still
    // come out in the real font and nothing would be logged.
    fonts.SetDirectory("/nonexistent/fonts");
    const TextLayout t = Lay("ok", {0, 0, 200, 50});
    EXPECT_TRUE(log.Contains(
        LogLevel::ERROR,
        "Cannot load the font /nonexistent/fonts/DejaVuSans.ttf: text in this style shows as boxes"));
    ASSERT_EQ(t.glyphs.size(), 2u);
    EXPECT_TRUE(t.glyphs[0].missing);
    fonts.SetDirectory(kept);
    // The failure must not be remembered: once the directory is right again, the same text gets
    // real glyphs.
    EXPECT_FALSE(Lay("ok", {0, 0, 200, 50}).glyphs[0].missing);
}

TEST_F(TextTest, ARebuiltAtlasLaysLabelsOutAgain) {
    SceneObject* o = scene->CreateObject("Label", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {300, 60});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("Score");
    // Copied, since the layout it comes from is made anew after the atlas is cleared.
    const Vec4 before = label->Layout().glyphs[0].uv;
    FontLibrary::Get().ClearAtlas();
    // Without this, the label's first glyph could land at the same coordinates as before, and
    // comparing them would show nothing.
    FontLibrary::Get().GetGlyph(FontStyle::BOLD, U'Q', 77); // something else takes the first slot
    // Nobody marked the label dirty: Layout() has to notice by itself that the atlas its
    // coordinates point into is gone.
    const Vec4 after = label->Layout().glyphs[0].uv;
    EXPECT_NE(before, after) << "the label's glyphs come from the new atlas";
    EXPECT_FALSE(label->Layout().glyphs[0].missing);
}

TEST_F(TextTest, OutlineAndShadowDrawBeneathTheGlyphsInTheirColours) {
    SceneObject* o = scene->CreateObject("Pop", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {300, 60});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("+5");
    label->color = Color{1, 0.8f, 0.3f, 0.5f};
    const std::size_t plain = label->Mesh().vertices.size();
    ASSERT_GT(plain, 0u);
    // A copy of the plain letters, because later calls to Mesh() rebuild the vertices this would
    // otherwise refer to.
    const std::vector<UiVertex> letters = label->Mesh().vertices;

    struct Case {
        const char* name;
        float outline;
        Color shadow;
        std::size_t copies; // of the glyphs, under the letters
        Vec2 firstOffset;
    };
    // An effect is a number of extra copies of all the glyphs: one for a shadow, eight for an
    // outline and nine for both. The first vertex belongs to whatever lies lowest, so with both
    // effects its offset is the shadow's (2, -2), not the outline's (3, 0).
    const Case cases[] = {
        {"width without colour draws nothing", 0, Color{0, 0, 0, 0}, 0, {0, 0}},
        {"shadow", 0, Color{0, 0, 0, 1}, 1, {2, -2}},
        {"outline", 3, Color{0, 0, 0, 0}, 8, {3, 0}},
        {"both", 3, Color{0, 0, 0, 1}, 9, {2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->outlineColor = Color{0.1f, 0.1f, 0.2f, c.outline > 0 ? 1.0f : 0.0f};
        // The width stays above zero in the cases without an outline, so there it is the colour's
        // zero alpha alone that turns it off.
        label->outlineWidth = c.outline > 0 ? c.outline : 2;
        if (c.copies == 0)
            label->outlineColor.a = 0;
        label->shadowColor = c.shadow;
        // The effect fields are written directly, so the label has to be told that its mesh is out
        // of date.
        label->SetLayoutDirty();
        const std::vector<UiVertex>& v = label->Mesh().vertices;
        // Every copy has as many vertices as the plain text, plus one set for the letters
        // themselves: with both effects that is ten times the plain count.
        ASSERT_EQ(v.size(), plain * (c.copies + 1));
        // The letters come last, unmoved, in the text's colour.
        for (std::size_t i = 0; i < plain; ++i) {
            // Being last in the list puts the letters on top of the effects, and the effects must
            // not shift them.
            EXPECT_EQ(v[v.size() - plain + i].position, letters[i].position);
            EXPECT_EQ(v[v.size() - plain + i].color.r, letters[i].color.r);
        }
        if (c.copies == 0)
            continue;
        EXPECT_NEAR(v[0].position.x - letters[0].position.x, c.firstOffset.x, 1e-3);
        EXPECT_NEAR(v[0].position.y - letters[0].position.y, c.firstOffset.y, 1e-3);
        // The letters' red is 1, the outline's 0.1 and the shadow's 0, so a value below 0.2 can
        // only come from an effect.
        EXPECT_LT(v[0].color.r, 0.2f) << "the effect's colour";
        // The effect's own alpha is 1 and the text's is 0.5, and their product is 0.5.
        EXPECT_NEAR(v[0].color.a, 0.5f, 1e-3) << "with the letters' alpha: it fades with them";
    }
}

// The coverage a glyph's texture coordinates cover on its page, row by row.
std::vector<std::uint8_t> Texels(const Glyph& g) {
    FontLibrary& fonts = FontLibrary::Get();
    const Texture& page = fonts.Page(g.page);
    std::vector<std::uint8_t> out;
    // Texture coordinates run from 0 to 1, with the near corner in x and y and the far one in z
    // and w. Multiplying by the page's size gives whole pixels apart from float error. Rounding
    // matters here, since truncating 24.9999 to 24 would shift the block by a pixel. A pixel has
    // four bytes, and the coverage is read from the last, its alpha.
    const int x0 = static_cast<int>(std::lround(g.uv.x * page.Width())),
              y0 = static_cast<int>(std::lround(g.uv.y * page.Height())),
              x1 = static_cast<int>(std::lround(g.uv.z * page.Width())),
              y1 = static_cast<int>(std::lround(g.uv.w * page.Height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            out.push_back(page.Pixels()[(static_cast<std::size_t>(y) * page.Width() + x) * 4 + 3]);
    return out;
}

// Counts pixels more than half covered, so the faint edges of smoothed strokes do not count as
// ink.
int Inked(const std::vector<std::uint8_t>& texels) {
    return static_cast<int>(
        std::count_if(texels.begin(), texels.end(), [](std::uint8_t a) { return a > 128; }));
}

// Big bold glyphs, a few dozen to a page: enough of them fill several.
struct Filled {
    Glyph glyph;
    // The pixels as they were when the glyph was fetched, kept to compare with the page after more
    // glyphs have been added.
    std::vector<std::uint8_t> texels;
};
// Asks for A to Z at one size, then at the next size up, so that new glyphs keep coming until the
// atlas has the wanted number of pages. Both loops check the count, so it stops right after the
// glyph that opens the last page. If the atlas has that many pages already, nothing is added and
// the result is empty.
std::vector<Filled> FillPages(int pages, int size = 160) {
    FontLibrary& fonts = FontLibrary::Get();
    std::vector<Filled> kept;
    for (; fonts.PageCount() < pages; ++size)
        for (char32_t c = U'A'; c <= U'Z' && fonts.PageCount() < pages; ++c) {
            const Glyph g = fonts.GetGlyph(FontStyle::BOLD, c, size);
            kept.push_back({g, Texels(g)});
        }
    return kept;
}

TEST_F(TextTest, FillingTheAtlasPastAPageKeepsEveryEarlierGlyphWhereItWas) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    // Read after the atlas was cleared, so that only the filling can change it.
    const std::uint64_t generation = fonts.Generation();
    const std::vector<Filled> kept = FillPages(4);
    ASSERT_EQ(fonts.PageCount(), 4);
    EXPECT_EQ(fonts.Generation(), generation) << "growing is not starting over";
    std::set<int> pages;
    for (const Filled& f : kept) {
        pages.insert(f.glyph.page);
        EXPECT_GT(Inked(f.texels), 50) << "a big letter's strokes are on its page";
        EXPECT_GE(f.glyph.uv.x, 0.0f);
        EXPECT_LE(f.glyph.uv.w, 1.0f);
        // Reads the same place again now that all four pages are in use, and compares it with what
        // was there when the glyph was new.
        EXPECT_EQ(Texels(f.glyph), f.texels) << "no later glyph was drawn over it";
    }
    // Filling stops at the glyph that opens the fourth page, so this also requires that glyph to
    // be on the new page and not on an older one.
    EXPECT_EQ(pages.size(), 4u) << "the glyphs went on every page";
    // Asked again, each is where it was.
    const Glyph again = fonts.GetGlyph(FontStyle::BOLD, U'A', 160); // the first one filled
    EXPECT_EQ(again.page, kept.front().glyph.page);
    EXPECT_EQ(again.uv, kept.front().glyph.uv);
    // Every page has the white patch plain images draw with.
    const Vec2 white = fonts.WhiteUv();
    for (int p = 0; p < fonts.PageCount(); ++p) {
        const Texture& page = fonts.Page(p);
        EXPECT_EQ(page.GetPixel(static_cast<int>(white.x * page.Width()),
                                static_cast<int>(white.y * page.Height())),
                  Color(1, 1, 1, 1))
            << "page " << p;
    }
}

TEST_F(TextTest, AnOvergrownAtlasIsRebuiltBetweenFramesAndLabelsLayOutAgain) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    SceneObject* o = scene->CreateObject("Label", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {300, 60});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("Score");
    CanvasDrawList list;
    // Lays the label out in the old atlas first, so there are coordinates that the rebuild makes
    // stale.
    System().BuildDrawList(list);
    const std::int64_t rebuilds = fonts.Rebuilds();
    // Reaches the number of base pages without passing it, which is not enough for BeginFrame() to
    // start over.
    FillPages(FontLibrary::BasePages);
    fonts.BeginFrame();
    EXPECT_EQ(fonts.Rebuilds(), rebuilds) << "within its pages, the atlas keeps growing";

    // Opens one page more. Sizes fetched earlier are found again and take no room, so the filling
    // goes on from where it stopped.
    FillPages(FontLibrary::BasePages + 1);
    const std::uint64_t generation = fonts.Generation();
    // Taken before the rebuild, because the log message states how many glyphs the atlas held at
    // that moment.
    const std::size_t held = fonts.GlyphCount();
    // BuildDrawList() starts a frame itself, so the rebuild happens before any label is laid out
    // in it.
    System().BuildDrawList(list);
    EXPECT_EQ(fonts.Rebuilds(), rebuilds + 1) << "past them, the next frame starts it over";
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "The glyph atlas is rebuilt between frames: 3 pages held " +
                                                 std::to_string(held) + " glyphs"));
    EXPECT_NE(fonts.Generation(), generation);
    EXPECT_EQ(fonts.PageCount(), 1) << "what is on screen fits one page";
    // One page at four bytes a pixel, plus a little for the white patch or similar small extras.
    EXPECT_LE(fonts.AtlasBytes(), std::size_t{FontLibrary::PageSide} * FontLibrary::PageSide * 4 + 64)
        << "emptied pages give their memory back";
    // The label was laid out again in that frame, on the new page, with its strokes there.
    ASSERT_FALSE(label->Layout().glyphs.empty());
    for (const LaidGlyph& g : label->Layout().glyphs) {
        // Only the coordinates and the page are needed to read the pixels back, so the other
        // fields keep their defaults.
        Glyph atlas;
        atlas.uv = g.uv;
        atlas.page = g.page;
        EXPECT_GT(Inked(Texels(atlas)), 3);
    }
    // All the text is on one page, so a single draw with that page's texture is enough.
    ASSERT_EQ(list.draws.size(), 1u);
    EXPECT_EQ(list.draws[0].texture, &fonts.Page(0));
    System().BuildDrawList(list);
    EXPECT_EQ(fonts.Rebuilds(), rebuilds + 1) << "once";
}

TEST_F(TextTest, AtItsLastPageTheAtlasLeavesNewGlyphsForTheRebuildAndSaysSo) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    // Starting close to the largest size makes each glyph take a lot of room, so the pages fill
    // with few requests.
    FillPages(FontLibrary::MaxPages, FontLibrary::MaxPixelSize - 40);
    // The last page fills up too; then a new glyph gets no room but keeps its place in the line.
    Glyph last;
    // Each size is a new glyph. While there is room it comes back with a width and the loop goes
    // on. The first one refused has no width but does have an advance, and storing it ends the
    // loop.
    for (int size = 200; size < 400 && last.advance == 0; ++size) {
        const Glyph g = fonts.GetGlyph(FontStyle::REGULAR, U'W', size);
        if (g.size.x == 0)
            last = g;
    }
    EXPECT_EQ(fonts.PageCount(), FontLibrary::MaxPages);
    EXPECT_GT(last.advance, 0) << "it still takes room";
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1u) << "said once";
    EXPECT_TRUE(log.Contains(LogLevel::WARNING,
                             "The glyph atlas is at its 16 pages: further glyphs show once "
                             "it is rebuilt, next frame"));
    // The full atlas is emptied between frames, after which the same letter at a large size has a
    // width again.
    fonts.BeginFrame();
    EXPECT_EQ(fonts.PageCount(), 1);
    EXPECT_GT(fonts.GetGlyph(FontStyle::REGULAR, U'W', 300).size.x, 0) << "and after it, it shows";
}

TEST_F(TextTest, AFrameThatOutgrowsTheAtlasDrawsEveryTextFromGlyphsNothingMoved) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    // Big texts in many sizes: more glyphs in one frame than the pages a rebuild is due at.
    std::vector<TextLabel*> labels;
    // Sizes run from 90 to 195 in steps of 7, so no two labels share a glyph: 16 labels of 26
    // letters need 416 glyphs.
    for (int i = 0; i < 16; ++i) {
        SceneObject* o = scene->CreateObject("Label" + std::to_string(i), canvas);
        Rect(o, {0, 0}, {0, 0}, {270, 60.0f * i}, {540, 200});
        auto* label = o->AddComponent<TextLabel>();
        label->fontSize = 90.0f + 7 * i;
        label->bold = (i % 2) == 0;
        label->wrap = false;
        label->SetText("ÀBCDÉFGHIJKLMNÒPQRSTÜVWXYZ");
        labels.push_back(label);
    }
    auto texelsOf = [](const LaidGlyph& g) {
        Glyph atlas;
        atlas.uv = g.uv;
        atlas.page = g.page;
        return Texels(atlas);
    };
    auto texelsOfAll = [&](TextLabel& label) {
        std::vector<std::vector<std::uint8_t>> out;
        for (const LaidGlyph& g : label.Layout().glyphs)
            out.push_back(texelsOf(g));
        return out;
    };
    // Starts a frame before the count is read, so that nothing left over from clearing is counted
    // against the drawing below.
    fonts.BeginFrame();
    const std::int64_t rebuilds = fonts.Rebuilds();
    CanvasDrawList list;
    System().BuildDrawList(list);
    ASSERT_GT(fonts.PageCount(), FontLibrary::BasePages) << "the frame needed more pages than that";
    // A rebuild halfway through would leave the labels laid out earlier in the frame with
    // coordinates into pages that have since been refilled.
    EXPECT_EQ(fonts.Rebuilds(), rebuilds) << "not in the middle of it";
    // What every label was drawn with, against the label laid out alone in an empty atlas.
    std::vector<std::vector<std::vector<std::uint8_t>>> drawnWith;
    std::size_t quads = 0;
    for (TextLabel* label : labels) {
        // Read straight after the draw, before the atlas is cleared further down, so these are the
        // pixels the frame was drawn from.
        drawnWith.push_back(texelsOfAll(*label));
        quads += label->Layout().glyphs.size();
    }
    // The list draws each quad from a page in use, inside it.
    std::size_t drawn = 0;
    for (const CanvasDraw& d : list.draws) {
        EXPECT_TRUE(fonts.IsPage(d.texture));
        for (std::uint32_t v = d.first; v < d.first + d.count; ++v) {
            const Vec2 uv = list.vertices[v].uv;
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }
        // A quad is two triangles, six vertices. Their sum over all draws must equal the glyphs of
        // all labels, so none is lost or drawn twice where the page changes.
        drawn += d.count / 6;
    }
    EXPECT_EQ(drawn, quads);
    EXPECT_GT(list.draws.size(), 1u) << "a draw a page";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // With the atlas emptied for each label in turn, its letters are drawn with nothing else
        // around them. If a neighbour had overwritten a glyph, or its coordinates were stale, the
        // pixels would differ from these.
        fonts.ClearAtlas();
        const auto alone = texelsOfAll(*labels[i]);
        ASSERT_EQ(alone.size(), drawnWith[i].size());
        for (std::size_t k = 0; k < alone.size(); ++k) {
            EXPECT_EQ(drawnWith[i][k], alone[k]) << "label " << i << ", glyph " << k;
            // Two blank blocks would also be equal, so each glyph must have ink as well.
            EXPECT_GT(Inked(alone[k]), 20) << "label " << i << ", glyph " << k;
        }
    }
}

TEST_F(TextTest, TextThatNeedsManyPagesOnScreenDoesNotRebuildTheAtlasEveryFrame) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    for (int i = 0; i < 16; ++i) {
        SceneObject* o = scene->CreateObject("Label" + std::to_string(i), canvas);
        Rect(o, {0, 0}, {0, 0}, {270, 60.0f * i}, {540, 200});
        auto* label = o->AddComponent<TextLabel>();
        label->fontSize = 90.0f + 7 * i;
        label->wrap = false;
        label->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    const std::int64_t rebuilds = fonts.Rebuilds();
    CanvasDrawList list;
    // Every frame needs more than the base pages, so a fixed limit would have the atlas start over
    // in each frame after the first, up to nine times. One rebuild is allowed, after which the
    // atlas has to accept the size the screen needs.
    for (int frame = 0; frame < 10; ++frame)
        System().BuildDrawList(list);
    // Still past the base pages after ten frames, which makes sure the case is the one meant here.
    ASSERT_GT(fonts.PageCount(), FontLibrary::BasePages);
    EXPECT_LE(fonts.Rebuilds(), rebuilds + 1) << "the screen's own text is room the atlas keeps";
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheCanvasScaleWhateverItsAnimationsDo) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    Screen::SetSize(1440, 3200); // a tall phone: the canvas scales by about three
    SceneObject* popup = scene->CreateObject("Popup", canvas);
    Rect(popup, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    SceneObject* o = scene->CreateObject("Title", popup);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {400, 80});
    auto* label = o->AddComponent<TextLabel>();
    label->fontSize = 40;
    label->SetText("HH");
    CanvasDrawList list;
    System().BuildDrawList(list);
    const float scale = canvas->GetComponent<Canvas>()->ScaleFactor();
    ASSERT_GT(scale, 2.9f);
    // Copied, because the layout may be redone while the popup is scaled below.
    const LaidGlyph h = label->Layout().glyphs.at(0);
    // The height of the glyph's block in texels. It should match the laid out height times the
    // canvas scale: 30 units at a scale of 3 need about 90 texels, and the slack of 1.5 covers
    // rounding to whole pixels.
    const float texels = (h.uv.w - h.uv.y) * FontLibrary::PageSide;
    EXPECT_NEAR(texels, (h.max.y - h.min.y) * scale, 1.5f) << "one texel a screen pixel, not upscaled";
    // A popping-in popup scales through many sizes; its text is drawn from the same glyphs.
    const std::size_t glyphs = fonts.GlyphCount();
    // Scales the parent in steps of 0.01. If that scale counted towards the size glyphs are
    // rasterised at, steps would add their own H and the glyph count would grow.
    for (float s = 0.8f; s <= 1.25f; s += 0.01f) {
        popup->SetLocalScale({s, s, 1});
        System().BuildDrawList(list);
    }
    EXPECT_EQ(fonts.GlyphCount(), glyphs);
    EXPECT_EQ(label->Layout().glyphs.at(0).uv, h.uv);
}

TEST_F(TextTest, MeasuringAndBestFitTrialsPutNothingInTheAtlas) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    StyledText styled;
    MakePlainText("Measured but never drawn", TextStyle{}, styled);
    const Vec2 size = MeasureText(styled, TextLayoutSettings{}, 0);
    EXPECT_GT(size.x, 100);
    // Measuring works out sizes from the font alone and draws nothing into a page.
    EXPECT_EQ(fonts.GlyphCount(), 0u);

    TextLayoutSettings s;
    s.bestFit = true;
    s.minSize = 6;
    s.maxSize = 60;
    const TextLayout fitted = Lay("Fitted", {0, 0, 200, 50}, s);
    // The six letters hold five different ones, as t comes twice. A trial size that left its
    // glyphs behind would raise the count.
    EXPECT_EQ(fonts.GlyphCount(), 5u) << "one size's F, i, t, e and d: the trials left nothing";
    // Measuring gives what drawing lays out.
    const Glyph measured = fonts.Measure(FontStyle::REGULAR, U'g', 33);
    const Glyph drawn = fonts.GetGlyph(FontStyle::REGULAR, U'g', 33);
    EXPECT_EQ(measured.advance, drawn.advance);
    EXPECT_EQ(measured.offset, drawn.offset);
    EXPECT_EQ(measured.size, drawn.size);
    EXPECT_GT(fitted.scale, 0);
}
} // namespace
} // namespace sb::testing
