#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sb {

class Texture;

enum class FontStyle : std::uint8_t { REGULAR = 0, BOLD = 1 };

// One rasterised glyph in the atlas, measured in pixels of the size it was baked at.
struct Glyph {
    Vec4 uv{0, 0, 0, 0}; // u0, v0, u1, v1
    Vec2 offset{0, 0};   // bottom-left of the bitmap from the pen on the baseline
    Vec2 size{0, 0};     // bitmap size
    float advance = 0;
    bool missing = false; // the face has no such glyph: a box is drawn instead
};

// Vertical metrics of a face at one pixel size.
struct FontMetrics {
    float ascent = 0, descent = 0, lineGap = 0; // descent is negative
    float LineHeight() const { return ascent - descent + lineGap; }
};

// The interface's TrueType faces (DejaVu Sans, regular and bold) and the one glyph atlas every label
// draws from. Glyphs are rasterised on first use at the pixel size asked for; a full atlas starts over
// (labels notice through Generation() and lay out again). The atlas also holds a white patch, so plain
// coloured images batch with text.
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

    const Glyph& GetGlyph(FontStyle style, char32_t codepoint, int pixelSize);
    FontMetrics Metrics(FontStyle style, int pixelSize);

    const Texture& Atlas();
    std::shared_ptr<Texture> SharedAtlas();
    Vec2 WhiteUv() const;
    std::uint64_t Generation() const { return generation_; }
    int AtlasSize() const { return AtlasSide; }

    // Empties the atlas (tests; a full atlas does it itself).
    void ClearAtlas();

private:
    FontLibrary();
    struct Face;
    Face* LoadedFace(FontStyle style);
    bool Allocate(int w, int h, int& x, int& y);
    void ResetAtlas();
    Glyph Rasterise(FontStyle style, char32_t codepoint, int pixelSize);
    Glyph BoxGlyph(int pixelSize);

    static constexpr int AtlasSide = 1024;
    std::filesystem::path directory_;
    std::unique_ptr<Face> faces_[2];
    bool tried_[2] = {false, false};
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t generation_ = 1;
    bool atlasDirty_ = false;
};

} // namespace sb
