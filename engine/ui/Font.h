#pragma once

#include "engine/base/Math.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sb {

class Texture;

enum class FontStyle : std::uint8_t { REGULAR = 0, BOLD = 1 };

// One glyph, measured in pixels of the size it was baked at. A rasterised glyph also says where its
// bitmap sits: the atlas page and the texture coordinates on it.
struct Glyph {
    Vec4 uv{0, 0, 0, 0}; // u0, v0, u1, v1 on its page
    Vec2 offset{0, 0};   // bottom-left of the bitmap from the pen on the baseline
    Vec2 size{0, 0};     // bitmap size
    float advance = 0;
    bool missing = false; // the face has no such glyph: a box is drawn instead
    int page = 0;
};

// Vertical metrics of a face at one pixel size.
struct FontMetrics {
    float ascent = 0, descent = 0, lineGap = 0; // descent is negative
    float LineHeight() const { return ascent - descent + lineGap; }
};

// The interface's TrueType faces (DejaVu Sans, regular and bold) and the glyph atlas every label draws
// from. Glyphs are rasterised on first use at the pixel size asked for, onto pages of PageSide² texels;
// a full page opens another, so a glyph once handed out keeps its page and coordinates until the atlas
// is rebuilt. Rebuilds happen only between frames (BeginFrame), when the pages hold far more than the
// text on screen needs; labels notice through Generation() and lay out again. Every page starts with
// the same white patch, so plain coloured images batch with text on whichever page it uses.
class FontLibrary {
public:
    static FontLibrary& Get();

    // Where the .ttf files are looked for: $SB_FONT_DIR, else Debian's fonts-dejavu-core folder.
    static std::filesystem::path DefaultDirectory();
    // Reloads the faces from another folder (or file names); clears the atlas.
    void SetDirectory(std::filesystem::path directory);
    const std::filesystem::path& Directory() const { return directory_; }
    // Whether the face's file loaded; without it every glyph is drawn as a box.
    bool HasFace(FontStyle style);

    // The glyph rasterised into the atlas (once per style, character and size).
    const Glyph& GetGlyph(FontStyle style, char32_t codepoint, int pixelSize);
    // The same glyph's advance, offset and size without rasterising it: what measuring and best fit's
    // trial sizes need, so they leave nothing in the atlas.
    Glyph Measure(FontStyle style, char32_t codepoint, int pixelSize);
    FontMetrics Metrics(FontStyle style, int pixelSize);

    // Page 0, and the pages glyphs were put on.
    const Texture& Atlas() { return Page(0); }
    const Texture& Page(int page);
    int PageCount() const { return used_; }
    bool IsPage(const Texture* texture) const;
    Vec2 WhiteUv() const;
    std::uint64_t Generation() const { return generation_; }

    // Called before a frame's interface is built: rebuilds the atlas when it has grown well past what
    // the last rebuild left in it (old sizes, old texts), so nothing drawn in a frame moves under it.
    void BeginFrame();
    // Rebuilds since start, and the pixels the pages hold now (RGBA8).
    std::int64_t Rebuilds() const { return rebuilds_; }
    std::size_t AtlasBytes() const;
    std::size_t GlyphCount() const { return glyphs_.size(); }

    // Empties the atlas at once (tests, a new font folder). Text laid out before must be laid out again
    // before it is drawn, which labels do by themselves.
    void ClearAtlas();

    static constexpr int PageSide = 1024;
    static constexpr int MaxPixelSize = 512;
    // Pages the atlas may grow to before a rebuild is due, at the least; a rebuild that leaves more in
    // use lets the atlas grow to twice that.
    static constexpr int BasePages = 2;
    // Beyond this many pages nothing more is rasterised until the next rebuild (a frame asking for more
    // than 64 MiB of glyphs is a fault, not a layout).
    static constexpr int MaxPages = 16;

private:
    FontLibrary();
    struct Face;
    struct AtlasPage;
    Face* LoadedFace(FontStyle style);
    // Room for a w × h bitmap on the last page, or on a new one; false when the atlas may grow no more.
    bool Allocate(int w, int h, int& page, int& x, int& y);
    void OpenPage();
    void ResetAtlas();
    // Advance, offset and bitmap size, and what rasterising needs: the face, glyph index and scale
    // (index 0 for a box or a blank).
    Glyph Shape(FontStyle style, char32_t codepoint, int pixelSize, Face*& face, int& index, float& scale);
    Glyph Rasterise(FontStyle style, char32_t codepoint, int pixelSize);
    void Upload();

    std::filesystem::path directory_;
    std::unique_ptr<Face> faces_[2];
    bool tried_[2] = {false, false};
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    int used_ = 0; // pages holding glyphs; the others are kept empty for reuse
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, Glyph> measured_;
    std::uint64_t generation_ = 1;
    std::int64_t rebuilds_ = 0;
    int budget_ = BasePages;
    bool settle_ = false; // the first frame after a rebuild measures what live text needs
    bool warnedFull_ = false;
};

} // namespace sb
