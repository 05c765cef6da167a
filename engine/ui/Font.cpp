/*
 * Reads TrueType files on first use and packs rasterised glyphs into shelves on shared atlas
 * pages. GetGlyph answers from its cache or goes through Rasterise, where Shape gives the metrics,
 * Allocate finds a place, Blit writes coverage and Upload sends the changed rectangle. Measure
 * stops after Shape and keeps its own cache. At least one page is always open, which Allocate and
 * Page rely on. BeginFrame belongs between frames, because a reset drops the cached glyphs and
 * reuses their texels.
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
// Indexed by the numeric value of FontStyle, so the order must match the enum.
const char* const FaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
// Empty texels kept to the right of and above each bitmap, so bilinear filtering doesn't pick up a
// neighbour.
constexpr int Padding = 1;
constexpr int WhiteSide = 4;
constexpr char32_t BoxKey = 0x10FFFF + 1; // outside Unicode: the missing-glyph box

// Packs the style from bit 56, the size from bit 32 and the character in the low 32 bits, so the
// fields can't overlap. Bold 'A' at 16 pixels gives 0x0100001000000041.
std::uint64_t Key(FontStyle style, char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(style) << 56) |
           (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) | codepoint;
}
} // namespace

// stb_truetype keeps a pointer into the file's bytes, so `data` must stay unchanged for as long as
// `info` is used.
struct FontLibrary::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

std::filesystem::path FontLibrary::DefaultDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("SB_FONT_DIR"); dir && *dir)
        return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

// Bitmaps sit side by side on a shelf; shelfX is the next free column, shelfY the shelf's bottom
// row and shelfHeight its tallest bitmap so far. The dirty rectangle's upper bounds are exclusive.
struct FontLibrary::AtlasPage {
    std::shared_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    // Pixels changed since the last upload, so only they are sent.
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    bool dirty = false;
};

FontLibrary::FontLibrary() : directory_(DefaultDirectory()) {
    ResetAtlas();
}

// Files aren't read here: clearing tried_ makes LoadedFace try again on the next request. The
// atlas has to go too, since both glyph caches were filled from the old faces.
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
    // Set before loading, so a failure is remembered as well: the file isn't reopened and the
    // error isn't logged again for every glyph.
    tried_[i] = true;
    const std::filesystem::path file = directory_ / FaceFiles[i];
    std::ifstream in(file, std::ios::binary);
    auto face = std::make_unique<Face>();
    if (in)
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The emptiness test must come first, as stb reads the header straight from the buffer. A file
    // that couldn't be opened also ends up here, with no data.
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
    // With no face at all the proportions are made up, so layout still works: 20 pixels give an
    // ascent of 16, a descent of -4 and a line height of 20.
    if (!face) {
        m.ascent = size * 0.8f;
        m.descent = -size * 0.2f;
        m.lineGap = 0;
        return m;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    // The same em-based scale as in Shape, so line metrics and glyph sizes agree.
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, size);
    m.ascent = static_cast<float>(ascent) * scale;
    m.descent = static_cast<float>(descent) * scale;
    m.lineGap = static_cast<float>(gap) * scale;
    return m;
}

void FontLibrary::ClearAtlas() {
    ResetAtlas();
}

namespace {
// An empty page: white, with coverage in alpha, and the white patch in its corner.
void FillPage(Texture& page) {
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(FontLibrary::PageSide) * FontLibrary::PageSide * 4, 0);
    // Empty texels are white too, so filtering at a glyph's edge changes only alpha and brings in
    // no dark fringe.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    for (int y = 0; y < WhiteSide; ++y)
        for (int x = 0; x < WhiteSide; ++x)
            pixels[(static_cast<std::size_t>(y) * FontLibrary::PageSide + x) * 4 + 3] = 255;
    page.SetPixels(FontLibrary::PageSide, FontLibrary::PageSide, std::move(pixels));
    page.Apply();
}
} // namespace

// Takes the page object at index used_ if an earlier atlas left one, and creates one otherwise.
// FillPage then brings it to full size in either case.
void FontLibrary::OpenPage() {
    if (static_cast<std::size_t>(used_) == pages_.size()) {
        auto page = std::make_unique<AtlasPage>();
        page->texture = Texture::Create(1, 1, {1, 1, 1, 0});
        page->texture->SetName(fmt::format("FontAtlas{}", pages_.size()));
        page->texture->wrapMode = TextureWrap::CLAMP;
        page->texture->filterMode = TextureFilter::BILINEAR;
        pages_.push_back(std::move(page));
    }
    AtlasPage& page = *pages_[static_cast<std::size_t>(used_)];
    FillPage(*page.texture);
    // The first shelf begins beside the white patch, at column 5, and is already as tall as the
    // patch, so the next shelf clears it.
    page.shelfX = WhiteSide + Padding;
    page.shelfY = 0;
    page.shelfHeight = WhiteSide;
    page.dirty = false;
    ++used_;
}

// Drops both caches, which ends the life of references returned by GetGlyph, then reopens page 0
// so that used_ is 1 again. The new generation number tells holders of old coordinates to lay out
// again.
void FontLibrary::ResetAtlas() {
    glyphs_.clear();
    measured_.clear();
    used_ = 0;
    OpenPage();
    // Pages past the first give their memory back; the objects stay, as frames already drawn may name
    // them, and are filled again when the atlas grows.
    for (std::size_t i = 1; i < pages_.size(); ++i) {
        pages_[i]->texture->SetPixels(1, 1, {255, 255, 255, 0});
        pages_[i]->texture->Apply();
    }
    ++generation_;
    warnedFull_ = false;
}

void FontLibrary::BeginFrame() {
    if (settle_) {
        // What the text on screen needed right after the last rebuild, with room to grow.
        settle_ = false;
        // Three pages in use give a budget of 6, so opening a seventh brings a rebuild. The cap of
        // MaxPages - 1 keeps a full atlas above the budget, so glyphs refused for lack of room get
        // their rebuild.
        budget_ = std::clamp(used_ * 2, BasePages, MaxPages - 1);
    }
    if (used_ <= budget_)
        return;
    Log::Info(fmt::format("The glyph atlas is rebuilt between frames: {} pages held {} glyphs", used_,
                          glyphs_.size()));
    ResetAtlas();
    ++rebuilds_;
    // The next call reads used_ after one frame has refilled the atlas, and sets the budget from
    // it.
    settle_ = true;
}

const Texture& FontLibrary::Page(int page) {
    return *pages_[static_cast<std::size_t>(std::clamp(page, 0, PageCount() - 1))]->texture;
}

bool FontLibrary::IsPage(const Texture* texture) const {
    // Only open pages count; those kept for reuse after a reset don't match.
    return std::any_of(pages_.begin(), pages_.begin() + used_,
                       [&](const auto& p) { return p->texture.get() == texture; });
}

std::size_t FontLibrary::AtlasBytes() const {
    // Counts pages waiting for reuse as well, which ResetAtlas has shrunk to one pixel.
    std::size_t bytes = 0;
    for (const auto& p : pages_)
        bytes += p->texture->Pixels().size();
    return bytes;
}

Vec2 FontLibrary::WhiteUv() const {
    // The middle of the patch, texel 2 of 4, so that bilinear filtering reads only white texels
    // around it.
    const float c = (WhiteSide * 0.5f) / PageSide;
    return {c, c};
}

bool FontLibrary::Allocate(int w, int h, int& page, int& x, int& y) {
    if (w + Padding > PageSide || h + Padding > PageSide)
        return false;
    // The first try uses the last open page, the second a fresh one. A bitmap that fits neither
    // beside nor above the white patch there is refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        AtlasPage& p = *pages_[static_cast<std::size_t>(used_ - 1)];
        // Works on copies, so a failed try leaves the page's shelf as it was.
        int sx = p.shelfX, sy = p.shelfY, sh = p.shelfHeight;
        // Starts a new shelf when the row is full: at column 1000 a bitmap 30 wide would need 1031
        // texels, so it goes to column 0 above the current shelf.
        if (sx + w + Padding > PageSide) {
            sy += sh + Padding;
            sx = 0;
            sh = 0;
        }
        if (sy + h + Padding <= PageSide) {
            page = used_ - 1;
            x = sx;
            y = sy;
            p.shelfX = sx + w + Padding;
            p.shelfY = sy;
            // The shelf may still grow taller, because nothing has been placed above it yet.
            p.shelfHeight = std::max(sh, h);
            return true;
        }
        if (attempt == 1)
            break;
        if (used_ >= MaxPages) {
            // Logged once per atlas; ResetAtlas arms the warning again.
            if (!warnedFull_)
                Log::Warning(fmt::format("The glyph atlas is at its {} pages: further glyphs show once it is "
                                         "rebuilt, next frame",
                                         MaxPages));
            warnedFull_ = true;
            return false;
        }
        // Glyphs already handed out stay where they are; the new ones go on a page of their own.
        OpenPage();
    }
    return false;
}

const Glyph& FontLibrary::GetGlyph(FontStyle style, char32_t codepoint, int pixelSize) {
    // Clamped before the key is built, so a request for 600 shares the entry for 512.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const std::uint64_t key = Key(style, codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    const Glyph g = Rasterise(style, codepoint, pixelSize);
    Upload();
    // The reference survives later insertions, but not a reset. A glyph that found no room is
    // cached with size zero, so it isn't tried again until the atlas is rebuilt.
    return glyphs_.emplace(key, g).first->second;
}

void FontLibrary::Upload() {
    for (int i = 0; i < used_; ++i) {
        AtlasPage& p = *pages_[static_cast<std::size_t>(i)];
        if (p.dirty) {
            // The region is passed as a corner with width and height, hence the subtractions.
            p.texture->ApplyRegion({p.dirtyX0, p.dirtyY0, p.dirtyX1 - p.dirtyX0, p.dirtyY1 - p.dirtyY0});
            p.dirty = false;
        }
    }
}

namespace {
void Blit(Texture& atlas, int x0, int y0, int w, int h, const unsigned char* coverage, bool flip) {
    // The atlas keeps the bottom row first; stb writes the top row first.
    std::vector<std::uint8_t>& px = atlas.EditPixels();
    const int side = atlas.Width();
    for (int row = 0; row < h; ++row) {
        // In a flipped bitmap of 10 rows, atlas row 0 takes source row 9. Only the alpha byte is
        // written, and the colour stays white.
        const int src = flip ? (h - 1 - row) : row;
        for (int col = 0; col < w; ++col)
            px[(static_cast<std::size_t>(y0 + row) * side + x0 + col) * 4 + 3] = coverage[src * w + col];
    }
}

// A hollow box: what a reader recognises as "this character is missing".
Glyph BoxShape(int pixelSize) {
    Glyph g;
    // The minimum of 3 by 4 leaves a hole inside a one-pixel border. At 20 pixels the box is 11 by
    // 14 and advances 14.2, with 1.6 free on either side.
    const int w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.55f)));
    const int h = std::max(4, static_cast<int>(std::lround(pixelSize * 0.7f)));
    g.offset = {pixelSize * 0.08f, 0};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.advance = static_cast<float>(w) + pixelSize * 0.16f;
    g.missing = true;
    return g;
}

std::vector<unsigned char> BoxBitmap(int pixelSize, int w, int h) {
    // The border thickens with size: 1 pixel below 28, then 2 from 28 to 41.
    const int t = std::max(1, pixelSize / 14);
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < t || y < t || x >= w - t || y >= h - t)
                bitmap[static_cast<std::size_t>(y) * w + x] = 255;
    return bitmap;
}
} // namespace

// Bold falls back to regular only when its file didn't load, not for a single character it lacks.
// `face` returns the one really used, so Rasterise draws from the font that was measured.
Glyph FontLibrary::Shape(FontStyle style, char32_t codepoint, int pixelSize, Face*& face, int& index,
                         float& scale) {
    face = LoadedFace(style);
    if (!face && style != FontStyle::REGULAR)
        face = LoadedFace(FontStyle::REGULAR);
    index = face && codepoint != BoxKey ? stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) : 0;
    scale = 0;
    // Index 0 is the font's own missing glyph. Space and tab stay blank even then, so text without
    // a face keeps its word gaps.
    if (!face || index == 0) {
        if (codepoint == ' ' || codepoint == '\t') {
            Glyph space;
            space.advance = pixelSize * 0.32f;
            return space;
        }
        return BoxShape(pixelSize);
    }
    scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = static_cast<float>(advance) * scale;
    if (x1 - x0 <= 0 || y1 - y0 <= 0)
        return g; // blank glyphs (spaces) take room and draw nothing
    // stb's box has y pointing down, so its lower edge y1 is negated: a descender with y1 = 4
    // starts 4 pixels below the baseline.
    g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    g.size = {static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    return g;
}

// A result from measured_ has no page or coordinates, so it serves layout only.
Glyph FontLibrary::Measure(FontStyle style, char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const std::uint64_t key = Key(style, codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    if (auto it = measured_.find(key); it != measured_.end())
        return it->second;
    Face* face = nullptr;
    int index = 0;
    float scale = 0;
    return measured_.emplace(key, Shape(style, codepoint, pixelSize, face, index, scale)).first->second;
}

Glyph FontLibrary::Rasterise(FontStyle style, char32_t codepoint, int pixelSize) {
    Face* face = nullptr;
    int index = 0;
    float scale = 0;
    Glyph g = Shape(style, codepoint, pixelSize, face, index, scale);
    // Blank glyphs leave before Allocate and take no atlas space.
    if (g.size.x <= 0)
        return g;
    if (g.missing) {
        // Every missing character of a size shares one box.
        const std::uint64_t boxKey = Key(FontStyle::REGULAR, BoxKey, pixelSize);
        // The box's shape depends on the size alone, so the stored one is returned complete with
        // its page and coordinates.
        if (auto it = glyphs_.find(boxKey); it != glyphs_.end())
            return it->second;
    }
    const int w = static_cast<int>(g.size.x), h = static_cast<int>(g.size.y);
    int page = 0, ax = 0, ay = 0;
    if (!Allocate(w, h, page, ax, ay)) {
        g.size = {0, 0}; // no room: it takes its place in the line and shows after the rebuild
        return g;
    }
    AtlasPage& p = *pages_[static_cast<std::size_t>(page)];
    if (g.missing) {
        Blit(*p.texture, ax, ay, w, h, BoxBitmap(pixelSize, w, h).data(), false);
    } else {
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), w, h, w, scale, scale, index);
        Blit(*p.texture, ax, ay, w, h, bitmap.data(), true);
    }
    // The rectangle grows to cover everything written since the last upload: (5,0)-(15,12) and
    // (16,0)-(30,20) become (5,0)-(30,20).
    if (!p.dirty) {
        p.dirtyX0 = ax, p.dirtyY0 = ay, p.dirtyX1 = ax + w, p.dirtyY1 = ay + h;
        p.dirty = true;
    } else {
        p.dirtyX0 = std::min(p.dirtyX0, ax), p.dirtyY0 = std::min(p.dirtyY0, ay);
        p.dirtyX1 = std::max(p.dirtyX1, ax + w), p.dirtyY1 = std::max(p.dirtyY1, ay + h);
    }
    constexpr float side = PageSide;
    g.uv = {ax / side, ay / side, (ax + w) / side, (ay + h) / side};
    g.page = page;
    // Filed under the shared key here; GetGlyph then stores a copy under the character's own key.
    if (g.missing)
        glyphs_.emplace(Key(FontStyle::REGULAR, BoxKey, pixelSize), g);
    return g;
}

} // namespace sb
