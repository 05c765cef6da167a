/*
 * Turns a style, character and pixel size into a glyph packed in one shared texture. GetGlyph
 * looks in the cache first; on a miss Rasterise picks a loaded face, Allocate reserves a
 * rectangle, Blit writes the coverage and the texture is applied before the glyph is returned. A
 * glyph with negative width is the internal signal that no room was left, which makes GetGlyph
 * empty the atlas and try once more. Each reset raises the generation, since texture coordinates
 * handed out earlier no longer point at their glyphs.
 */
#include "engine/ui/Font.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <stb_truetype.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sb {

namespace {
const char* const FaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
// Empty texels kept after each glyph, so bilinear filtering doesn't pick up a neighbour's edge.
constexpr int Padding = 1;
constexpr int WhiteSide = 4;
constexpr char32_t BoxKey = 0x10FFFF + 1; // outside Unicode: the missing-glyph box

// Packs style, size and character into separate bit ranges so that different combinations don't
// collide: bold 'A' at 16 pixels gives 0x0100001000000041.
std::uint64_t Key(FontStyle style, char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(style) << 56) |
           (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) | codepoint;
}
} // namespace

// The parsed info points into data, so the file's bytes must stay in memory as long as the face is
// used.
struct FontLibrary::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

std::filesystem::path FontLibrary::DefaultDirectory() {
    if (const char* dir = std::getenv("SB_FONT_DIR"); dir && *dir)
        return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

FontLibrary::FontLibrary() : directory_(DefaultDirectory()) {
    atlas_ = Texture::Create(AtlasSide, AtlasSide, {1, 1, 1, 0});
    atlas_->SetName("FontAtlas");
    atlas_->wrapMode = TextureWrap::CLAMP;
    atlas_->filterMode = TextureFilter::BILINEAR;
    ResetAtlas();
}

void FontLibrary::SetDirectory(std::filesystem::path directory) {
    directory_ = std::move(directory);
    for (int i = 0; i < 2; ++i) {
        faces_[i].reset();
        tried_[i] = false;
    }
    ClearAtlas();
}

FontLibrary::Face* FontLibrary::LoadedFace(FontStyle style) {
    const int i = static_cast<int>(style);
    if (tried_[i])
        return faces_[i].get();
    // Set before the attempt, so a missing or broken file is read and logged once, not on every
    // glyph; SetDirectory clears it.
    tried_[i] = true;
    const std::filesystem::path file = directory_ / FaceFiles[i];
    std::ifstream in(file, std::ios::binary);
    auto face = std::make_unique<Face>();
    if (in)
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty() ||
        !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
        Log::Error(fmt::format("Cannot load the font {}: text in this style shows as boxes", file.string()));
        return nullptr;
    }
    faces_[i] = std::move(face);
    return faces_[i].get();
}

bool FontLibrary::HasFace(FontStyle style) {
    return LoadedFace(style) != nullptr;
}

FontMetrics FontLibrary::Metrics(FontStyle style, int pixelSize) {
    FontMetrics m;
    const float size = static_cast<float>(pixelSize);
    Face* face = LoadedFace(style);
    if (!face)
        face = LoadedFace(FontStyle::REGULAR);
    // With no face at all the line is exactly the pixel size high: at 20, ascent 16 and descent
    // -4.
    if (!face) {
        m.ascent = size * 0.8f;
        m.descent = -size * 0.2f;
        m.lineGap = 0;
        return m;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, size);
    m.ascent = static_cast<float>(ascent) * scale;
    m.descent = static_cast<float>(descent) * scale;
    m.lineGap = static_cast<float>(gap) * scale;
    return m;
}

void FontLibrary::ClearAtlas() {
    ResetAtlas();
}

// Glyph references returned earlier dangle after this, because the cache is cleared.
void FontLibrary::ResetAtlas() {
    glyphs_.clear();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(AtlasSide) * AtlasSide * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255; // white, with coverage in alpha
    for (int y = 0; y < WhiteSide; ++y)
        for (int x = 0; x < WhiteSide; ++x)
            pixels[(static_cast<std::size_t>(y) * AtlasSide + x) * 4 + 3] = 255;
    atlas_->SetPixels(AtlasSide, AtlasSide, std::move(pixels));
    atlas_->Apply();
    shelfX_ = WhiteSide + Padding;
    shelfY_ = 0;
    shelfHeight_ = WhiteSide;
    ++generation_;
    atlasDirty_ = false;
}

Vec2 FontLibrary::WhiteUv() const {
    // Centre of the white patch, 2/1024, far enough from its edges that bilinear sampling reads
    // only opaque white.
    const float c = (WhiteSide * 0.5f) / AtlasSide;
    return {c, c};
}

// Fills shelves from left to right, each as high as its tallest glyph. With shelfX_ at 1000 a
// 30-wide glyph needs 1031, past 1024, so a new shelf opens above the current one. On false, x and
// y are untouched.
bool FontLibrary::Allocate(int w, int h, int& x, int& y) {
    if (w + Padding > AtlasSide || h + Padding > AtlasSide)
        return false;
    if (shelfX_ + w + Padding > AtlasSide) {
        shelfY_ += shelfHeight_ + Padding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + Padding > AtlasSide)
        return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + Padding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Glyph& FontLibrary::GetGlyph(FontStyle style, char32_t codepoint, int pixelSize) {
    // Clamped before the key is made, so 600 and 512 share one entry and the size fits its bits.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::uint64_t key = Key(style, codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    Glyph g = Rasterise(style, codepoint, pixelSize);
    if (g.size.x < 0) {
        // The atlas is full: start over with what the current frame needs.
        Log::Info("The glyph atlas is full; it starts over");
        ResetAtlas();
        g = Rasterise(style, codepoint, pixelSize);
        // Still no room in an empty atlas: an invisible glyph, half the size wide, keeps the text
        // advancing and is cached like any other.
        if (g.size.x < 0)
            g = Glyph{{0, 0, 0, 0}, {0, 0}, {0, 0}, static_cast<float>(pixelSize) * 0.5f, true};
    }
    if (atlasDirty_) {
        atlas_->Apply();
        atlasDirty_ = false;
    }
    return glyphs_.emplace(key, g).first->second;
}

namespace {
// Writes alpha only; the colour stays white from the reset. The rectangle must come from Allocate,
// as no bounds are checked here.
void Blit(Texture& atlas, int x0, int y0, int w, int h, const unsigned char* coverage, bool flip) {
    // The atlas keeps the bottom row first; stb writes the top row first.
    std::vector<std::uint8_t>& px = atlas.EditPixels();
    const int side = atlas.Width();
    for (int row = 0; row < h; ++row) {
        const int src = flip ? (h - 1 - row) : row;
        for (int col = 0; col < w; ++col)
            px[(static_cast<std::size_t>(y0 + row) * side + x0 + col) * 4 + 3] = coverage[src * w + col];
    }
}
} // namespace

Glyph FontLibrary::BoxGlyph(int pixelSize) {
    // A hollow box: what a reader recognises as "this character is missing".
    const int w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.55f)));
    const int h = std::max(4, static_cast<int>(std::lround(pixelSize * 0.7f)));
    // At 16 pixels the box is 9 by 11 with walls 1 thick and advances 11.56. The minimum of 3 by 4
    // leaves a hole even at the smallest sizes.
    const int t = std::max(1, pixelSize / 14);
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < t || y < t || x >= w - t || y >= h - t)
                bitmap[static_cast<std::size_t>(y) * w + x] = 255;
    Glyph g;
    int ax = 0, ay = 0;
    if (!Allocate(w, h, ax, ay)) {
        g.size = {-1, -1};
        return g;
    }
    Blit(*atlas_, ax, ay, w, h, bitmap.data(), false);
    atlasDirty_ = true;
    const float side = AtlasSide;
    g.uv = {ax / side, ay / side, (ax + w) / side, (ay + h) / side};
    g.offset = {pixelSize * 0.08f, 0};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.advance = w + pixelSize * 0.16f;
    g.missing = true;
    return g;
}

Glyph FontLibrary::Rasterise(FontStyle style, char32_t codepoint, int pixelSize) {
    Face* face = LoadedFace(style);
    if (!face && style != FontStyle::REGULAR)
        face = LoadedFace(FontStyle::REGULAR);
    // Index 0 is TrueType's missing glyph. A loaded bold face that lacks a character gives a box;
    // regular stands in only when bold failed to load.
    const int index =
        face && codepoint != BoxKey ? stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) : 0;
    if (!face || index == 0) {
        if (codepoint == ' ' || codepoint == '\t') {
            Glyph space;
            space.advance = pixelSize * 0.32f;
            return space;
        }
        // Every missing character of a size shares one box.
        const std::uint64_t boxKey = Key(FontStyle::REGULAR, BoxKey, pixelSize);
        if (auto it = glyphs_.find(boxKey); it != glyphs_.end())
            return it->second;
        Glyph box = BoxGlyph(pixelSize);
        // A failed box isn't cached, so the retry after the reset can draw it anew.
        if (box.size.x >= 0)
            glyphs_.emplace(boxKey, box);
        return box;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = static_cast<float>(advance) * scale;
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return g; // blank glyphs (spaces) take room and draw nothing
    int ax = 0, ay = 0;
    if (!Allocate(w, h, ax, ay)) {
        g.size = {-1, -1};
        return g;
    }
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), w, h, w, scale, scale, index);
    Blit(*atlas_, ax, ay, w, h, bitmap.data(), true);
    atlasDirty_ = true;
    const float side = AtlasSide;
    g.uv = {ax / side, ay / side, (ax + w) / side, (ay + h) / side};
    // stb's y runs down from the baseline: a descender reaching 3 pixels below has y1 = 3, giving
    // offset.y = -3.
    g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    return g;
}

const Texture& FontLibrary::Atlas() {
    return *atlas_;
}

// Resets rewrite the pixels of this same texture, so a holder needs new glyph coordinates but not
// a new pointer.
std::shared_ptr<Texture> FontLibrary::SharedAtlas() {
    return atlas_;
}

} // namespace sb
