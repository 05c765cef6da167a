// Draws a canvas with OpenGL ES 3 offscreen and checks what must be there: text inside its label's
// rectangle, text on several atlas pages drawn as each label alone, a mask clipping its child, an
// inverted mask showing only outside, the whole in few draws.
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTypes.h"

#include "tests/engine/backends/gles3/OffscreenGlTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace sb {
namespace {

// Renders UI graphics on a black background and judges them by the pixels read back and by the
// counters of the backend and the font atlas. SetUp makes the camera and the canvas, a test puts
// graphics under it with Add, Draw runs one frame and refreshes the pixel buffer, and At reads
// from that buffer, so Draw has to come before At. The font library is reached through
// FontLibrary::Get() rather than the scene, so tests that depend on its pages or uploads clear the
// atlas first.
class GlCanvasTest : public OffscreenGlTest {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the set-up would carry on after it failed.
        if (HasFatalFailure())
            return;
        RegisterUiTypes();
        SceneObject* cam = scene.CreateObject("Camera");
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    template <class G = sb::Image>
    G* Add(SceneObject* parent, const char* name, Vec2 centre, Vec2 size, Color color) {
        SceneObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Both anchors sit on the parent's bottom-left corner, so centre is an offset from there
        // and size is the full extent: {50, 50} in a 100 x 100 parent is its middle.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        G* g = o->AddComponent<G>();
        g->SetColor(color);
        return g;
    }
    // Red, green and blue of a pixel from the bottom-left.
    Vec3 At(int x, int y) const {
        // Four bytes a pixel in rows of Width, which is why Draw insists on that width; x and y
        // are not range-checked.
        const std::uint8_t* p =
            &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    void Draw() {
        scene.System<RenderSystem>().SetBackend(backend);
        scene.Frame(1.0 / 60.0);
        int w = 0, h = 0;
        ASSERT_TRUE(window->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, Width);
    }

    SceneObject* canvas = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(GlCanvasTest, TextShowsInsideItsLabelsRectangle) {
    auto* label = Add<TextLabel>(canvas, "Title", {270, 480}, {400, 80}, {1, 1, 1, 1});
    label->fontSize = 48;
    label->bold = true;
    label->alignment = TextAnchor::MIDDLE_CENTER;
    label->SetText("Déjà vu ★");
    Add(canvas, "Bar", {270, 100}, {300, 20}, {0, 1, 0, 1});
    Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; y += 2)
        for (int x = 0; x < Width; x += 2) {
            const Vec3 c = At(x, y);
            // All three channels must be bright, which leaves out the green bar and the faint
            // edges of glyphs.
            const bool white = c.x > 0.6f && c.y > 0.6f && c.z > 0.6f;
            if (!white)
                continue;
            // The label's centre plus and minus half its size: 270 ± 200 across and 480 ± 40 up.
            const bool inRect = x >= 70 && x <= 470 && y >= 440 && y <= 520;
            ++(inRect ? inside : outside);
        }
    EXPECT_GT(inside, 300) << "glyph pixels inside the label's rectangle";
    EXPECT_EQ(outside, 0) << "and none outside it";
    EXPECT_GT(At(270, 100).y, 0.9f);
    EXPECT_LE(backend->LastStats().canvasDrawCalls, 1) << "text and plain images batch together";
}

TEST_F(GlCanvasTest, AFrameWhoseTextFillsSeveralAtlasPagesDrawsEveryLabelAsItLooksAlone) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    fonts.BeginFrame();
    // Bands of big letters in sizes of their own: more glyphs than the pages a rebuild is due at.
    std::vector<TextLabel*> labels;
    constexpr int Bands = 4, Band = Height / Bands;
    for (int i = 0; i < Bands; ++i) {
        auto* label = Add<TextLabel>(canvas, "Band", {270, Band * (i + 0.5f)}, {540, Band}, {1, 1, 1, 1});
        label->fontSize = 120.0f + 15 * i;
        label->bold = i % 2 == 0;
        // Unwrapped, the long string stays on one line instead of breaking into lines that would
        // reach other bands.
        label->wrap = false;
        label->alignment = TextAnchor::MIDDLE_CENTER;
        label->SetText(i % 2 ? "ÀBÇDÉFGHIJKLMNÖPQRSTÜVWXYZ0123456789abcdefghijklmnopqrstuvwxyzàéèçùô"
                             : "zyxwvutsrqponmlkjihgfedcba9876543210ZYXWVUTSRQPONMLKJIHGFEDCBAÉÈÀÙÔÇ");
        labels.push_back(label);
    }
    // Read after the clear above, so only a rebuild during the draw can change the count.
    const std::int64_t rebuilds = fonts.Rebuilds();
    Draw();
    // The comparison below means nothing unless the text really went past the base pages.
    ASSERT_GT(fonts.PageCount(), FontLibrary::BasePages);
    EXPECT_EQ(fonts.Rebuilds(), rebuilds);
    // A copy, because each later Draw overwrites the buffer.
    const std::vector<std::uint8_t> together = pixels;
    for (int i = 0; i < Bands; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < Bands; ++k)
            labels[static_cast<std::size_t>(k)]->Owner().SetActive(k == i);
        // Each label alone starts from an empty atlas, without the glyphs of the earlier draws.
        fonts.ClearAtlas();
        Draw();
        int ink = 0, differ = 0;
        // The band's first and last rows are left out, as they border on the neighbouring bands.
        for (int y = i * Band + 1; y < (i + 1) * Band - 1; ++y)
            for (int x = 0; x < Width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 4;
                // White text on black makes the red channel enough to measure ink.
                ink += pixels[at] > 128;
                differ += std::abs(pixels[at] - together[at]) > 8;
            }
        EXPECT_GT(ink, 2000) << "the band's letters are drawn";
        EXPECT_LT(differ, 20) << "and drawn the same when the frame's text needed several pages";
    }
}

TEST_F(GlCanvasTest, NewGlyphsSendOnlyTheirPartOfTheAtlasPage) {
    FontLibrary& fonts = FontLibrary::Get();
    fonts.ClearAtlas();
    auto* label = Add<TextLabel>(canvas, "Score", {270, 480}, {500, 100}, {1, 1, 1, 1});
    label->fontSize = 60;
    label->alignment = TextAnchor::MIDDLE_CENTER;
    label->SetText("Score");
    Draw();
    EXPECT_GE(backend->LastStats().uploadedTexels, FontLibrary::PageSide * FontLibrary::PageSide)
        << "the page went up whole the first time";
    // Same text and size, so no glyph is new.
    Draw();
    EXPECT_EQ(backend->LastStats().uploadedTexels, 0) << "and not again";
    // The letters are in the atlas already; the digits are what it lacks.
    label->SetText("Score 1234");
    Draw();
    const std::int64_t sent = backend->LastStats().uploadedTexels;
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, FontLibrary::PageSide * FontLibrary::PageSide / 20) << "the digits' rectangle only";
    int ink = 0;
    // The text is centred on x = 270, so the digits lie in the right half.
    for (int x = 270; x < 520; ++x)
        for (int y = 440; y < 520; ++y)
            ink += At(x, y).x > 0.6f;
    EXPECT_GT(ink, 300) << "the digits added are drawn";
}

TEST_F(GlCanvasTest, MasksClipTheirChildrenAndInvertedMasksShowOutside) {
    // Covers 220 to 320 across and 430 to 530 up, the area the samples below are measured against.
    sb::Image* mask = Add(canvas, "Mask", {270, 480}, {100, 100}, {0, 1, 0, 1});
    mask->Owner().AddComponent<Mask>()->showMaskGraphic = false;
    Add(&mask->Owner(), "Child", {50, 50}, {400, 400}, {1, 0, 0, 1});
    // Centred on the mask and reaching up to y = 630, so of the samples above the mask, 560 falls
    // within it and 680 beyond it.
    Add<InvertedMaskImage>(&mask->Owner(), "Outside", {50, 50}, {300, 300}, {0, 0, 1, 1});
    // Added after the mask and well away from it, so clipping left switched on would hide it.
    Add(canvas, "After", {500, 900}, {40, 40}, {1, 1, 0, 1});
    Draw();
    EXPECT_GT(At(270, 480).x, 0.9f) << "the child shows inside the mask";
    EXPECT_LT(At(270, 480).z, 0.1f) << "the inverted image does not";
    EXPECT_LT(At(270, 680).x, 0.1f) << "the child is clipped outside the mask";
    EXPECT_GT(At(270, 560).z, 0.9f) << "the inverted image shows outside the mask";
    EXPECT_LT(At(270, 680).z, 0.1f) << "but only within its own rectangle";
    EXPECT_LT(At(270, 480).y, 0.1f) << "the mask's own graphic is hidden";
    const Vec3 after = At(500, 900);
    EXPECT_GT(after.x, 0.9f);
    EXPECT_GT(after.y, 0.9f) << "drawing after the mask is unaffected";
}

} // namespace
} // namespace sb
