// Text from TrueType glyphs: wrapping, alignment, UTF-8, missing glyphs, rich text, best fit, fonts.
#include "engine/ui/Font.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "tests/support/UiFixture.h"

#include <algorithm>
#include <filesystem>

namespace sb::testing {
namespace {

using TextTest = UiFixture;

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
    for (const LaidGlyph& g : wrapped.glyphs) {
        EXPECT_GE(g.min.x, -1.0f);
        EXPECT_LE(g.max.x, 201.0f) << "no glyph outside the rectangle";
    }
    for (std::size_t i = 1; i < wrapped.lines.size(); ++i)
        EXPECT_LT(wrapped.lines[i].top, wrapped.lines[i - 1].top);
    EXPECT_NEAR(wrapped.lines[0].top, 400, 1e-3f) << "upper alignment starts at the top";

    s.wrap = false;
    EXPECT_EQ(Lay("The quick brown fox jumps over the lazy dog", rect, s).lines.size(), 1u);
    // A word longer than the line breaks inside itself rather than overflowing.
    s.wrap = true;
    const TextLayout longWord = Lay("Supercalifragilisticexpialidocious", {0, 0, 100, 400}, s);
    EXPECT_GE(longWord.lines.size(), 2u);
    EXPECT_EQ(Lay("one\ntwo\n\nfour", rect, s).lines.size(), 4u);

    s.alignment = TextAnchor::MIDDLE_CENTER;
    const TextLayout centred = Lay("Hi", rect, s);
    ASSERT_EQ(centred.lines.size(), 1u);
    EXPECT_NEAR(centred.lines[0].left - rect.x, rect.x + rect.width - centred.lines[0].right, 0.01f);
    EXPECT_NEAR(centred.lines[0].top - 200, 200 - centred.lines[0].bottom, 0.01f);
    s.alignment = TextAnchor::LOWER_RIGHT;
    const TextLayout right = Lay("Hi", rect, s);
    EXPECT_NEAR(right.lines[0].right, 200, 0.01f);
    EXPECT_NEAR(right.lines[0].bottom, 0, 0.01f);
}

TEST_F(TextTest, AccentsAreRealGlyphsAndMissingOnesAreVisibleBoxes) {
    FontLibrary& fonts = FontLibrary::Get();
    ASSERT_TRUE(fonts.HasFace(FontStyle::REGULAR)) << "fonts-dejavu-core is needed";
    for (char32_t c : std::u32string(U"éèçàüöäßñãõ¡¿★♥⚙▶✓✕")) {
        const Glyph g = fonts.GetGlyph(FontStyle::REGULAR, c, 24);
        EXPECT_FALSE(g.missing) << static_cast<unsigned>(c);
        EXPECT_GT(g.size.x * g.size.y, 0) << static_cast<unsigned>(c);
    }
    // A character the face lacks (a CJK ideograph) still takes room and draws a box.
    const TextLayout t = Lay("a\u4E2Db", {0, 0, 300, 100});
    ASSERT_EQ(t.glyphs.size(), 3u);
    EXPECT_TRUE(t.glyphs[1].missing);
    EXPECT_GT(t.glyphs[1].max.x - t.glyphs[1].min.x, 5);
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
    const auto style = [&](std::size_t i) { return text.styles[text.styleOf[i]]; };
    EXPECT_EQ(style(0).face, FontStyle::REGULAR);
    EXPECT_EQ(style(1).face, FontStyle::BOLD);
    EXPECT_EQ(style(2).color, Color(1, 0, 0, 1));
    EXPECT_EQ(style(3).size, 40);
    ASSERT_EQ(style(4).link, 0);
    EXPECT_EQ(text.links[0], "https://x.org");

    struct Case {
        const char* text;
        const char32_t* shown;
    };
    const Case broken[] = {
        {"<wobble>x", U"<wobble>x"}, {"<color=#GG0000>x</color>", U"<color=#GG0000>x</color>"},
        {"x</b>", U"x</b>"},         {"<size=-3>x", U"<size=-3>x"},
        {"<b x", U"<b x"},
    };
    for (const Case& c : broken) {
        EXPECT_FALSE(ParseRichText(c.text, base, text, problem)) << c.text;
        EXPECT_EQ(text.chars, c.shown) << c.text;
        EXPECT_FALSE(problem.empty());
    }
    EXPECT_TRUE(ParseRichText("3 < 4", base, text, problem)) << "a lone '<' is just text";
    EXPECT_EQ(text.chars, U"3 < 4");

    SceneObject* o = scene->CreateObject("Note", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {400, 100});
    auto* label = o->AddComponent<RichTextLabel>();
    label->SetText("Tap <b>here<b>");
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
    for (const LaidGlyph& g : layout.glyphs)
        if (g.link == 0) {
            linkCentre = (g.min + g.max) * 0.5f;
            break;
        }
    EXPECT_EQ(label->LinkAt(linkCentre), "https://example.com/terms");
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
    EXPECT_LT(fitted.scale, 1.0f);
    EXPECT_GE(fitted.scale * 24, 6.0f);
    EXPECT_LE(fitted.extent.y, 60.01f);
    s.bestFit = true;
    const TextLayout grows = Lay("Hi", {0, 0, 300, 200}, s);
    EXPECT_NEAR(grows.scale * 24, 40, 1e-3f) << "short text grows to the maximum";

    s = {};
    s.verticalOverflow = VerticalOverflow::TRUNCATE;
    const TextLayout cut = Lay(text, box, s);
    EXPECT_TRUE(cut.truncated);
    for (const LaidLine& l : cut.lines)
        EXPECT_GE(l.bottom, -0.01f);
    s.verticalOverflow = VerticalOverflow::OVERFLOW;
    EXPECT_GT(Lay(text, box, s).lines.size(), cut.lines.size());
}

TEST_F(TextTest, AMissingFontFileIsLoggedAndTextShowsAsBoxes) {
    FontLibrary& fonts = FontLibrary::Get();
    const std::filesystem::path kept = fonts.Directory();
    fonts.SetDirectory("/nonexistent/fonts");
    const TextLayout t = Lay("ok", {0, 0, 200, 50});
    EXPECT_TRUE(log.Contains(
        LogLevel::ERROR,
        "Cannot load the font /nonexistent/fonts/DejaVuSans.ttf: text in this style shows as boxes"));
    ASSERT_EQ(t.glyphs.size(), 2u);
    EXPECT_TRUE(t.glyphs[0].missing);
    fonts.SetDirectory(kept);
    EXPECT_FALSE(Lay("ok", {0, 0, 200, 50}).glyphs[0].missing);
}

TEST_F(TextTest, ARebuiltAtlasLaysLabelsOutAgain) {
    SceneObject* o = scene->CreateObject("Label", canvas);
    Rect(o, {0, 0}, {0, 0}, {270, 480}, {300, 60});
    auto* label = o->AddComponent<TextLabel>();
    label->SetText("Score");
    const Vec4 before = label->Layout().glyphs[0].uv;
    FontLibrary::Get().ClearAtlas();
    FontLibrary::Get().GetGlyph(FontStyle::BOLD, U'Q', 77); // something else takes the first slot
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
    const std::vector<UiVertex> letters = label->Mesh().vertices;

    struct Case {
        const char* name;
        float outline;
        Color shadow;
        std::size_t copies; // of the glyphs, under the letters
        Vec2 firstOffset;
    };
    const Case cases[] = {
        {"width without colour draws nothing", 0, Color{0, 0, 0, 0}, 0, {0, 0}},
        {"shadow", 0, Color{0, 0, 0, 1}, 1, {2, -2}},
        {"outline", 3, Color{0, 0, 0, 0}, 8, {3, 0}},
        {"both", 3, Color{0, 0, 0, 1}, 9, {2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->outlineColor = Color{0.1f, 0.1f, 0.2f, c.outline > 0 ? 1.0f : 0.0f};
        label->outlineWidth = c.outline > 0 ? c.outline : 2;
        if (c.copies == 0)
            label->outlineColor.a = 0;
        label->shadowColor = c.shadow;
        label->SetLayoutDirty();
        const std::vector<UiVertex>& v = label->Mesh().vertices;
        ASSERT_EQ(v.size(), plain * (c.copies + 1));
        // The letters come last, unmoved, in the text's colour.
        for (std::size_t i = 0; i < plain; ++i) {
            EXPECT_EQ(v[v.size() - plain + i].position, letters[i].position);
            EXPECT_EQ(v[v.size() - plain + i].color.r, letters[i].color.r);
        }
        if (c.copies == 0)
            continue;
        EXPECT_NEAR(v[0].position.x - letters[0].position.x, c.firstOffset.x, 1e-3);
        EXPECT_NEAR(v[0].position.y - letters[0].position.y, c.firstOffset.y, 1e-3);
        EXPECT_LT(v[0].color.r, 0.2f) << "the effect's colour";
        EXPECT_NEAR(v[0].color.a, 0.5f, 1e-3) << "with the letters' alpha: it fades with them";
    }
}

} // namespace
} // namespace sb::testing
