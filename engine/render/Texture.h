#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sb {

class ContentDatabase;

enum class TextureWrap { REPEAT, CLAMP };
enum class TextureFilter { POINT, BILINEAR, TRILINEAR };

template <>
const EnumInfo& EnumInfoOf<TextureWrap>();
template <>
const EnumInfo& EnumInfoOf<TextureFilter>();

// A rectangle of a texture's pixels: left, bottom, width and height.
struct TextureRegion {
    int x = 0, y = 0, w = 0, h = 0;
};

// RGBA8 pixels, the bottom row first so (0, 0) in UV space is the bottom-left pixel. Loaded from
// PNG files ("textures/wood" finds textures/wood.png once the loader is registered) or made in code.
class Texture : public Asset {
    SB_OBJECT(Texture, Asset)
public:
    TextureWrap wrapMode = TextureWrap::REPEAT;
    TextureFilter filterMode = TextureFilter::TRILINEAR;

    void Reflect(Reflector& r) override;

    static std::shared_ptr<Texture> Create(int width, int height, const Color& fill = {1, 1, 1, 1});
    // PNG bytes; null with the reason in `error` when they are not a readable image.
    static std::shared_ptr<Texture> DecodePng(const std::string& bytes, std::string& error);
    // A checkerboard of two colours, `cell` pixels a square.
    static std::shared_ptr<Texture> Checker(int width, int height, int cell, const Color& a, const Color& b);

    // Pictures drawn in code that a screen may never show (icons, swatches): the size holds at once,
    // `draw` paints the pixels (with SetPixels or SetPixel and Apply) the first time anything
    // reads them or their version, so a backend uploading it on its first frame sees them drawn.
    void DrawOnFirstUse(int width, int height, std::function<void(Texture&)> draw);
    bool Drawn() const { return !pendingDraw_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const {
        DrawIfPending();
        return pixels_;
    }
    Color GetPixel(int x, int y) const;
    // Out-of-range pixels are ignored. Call Apply() after a batch of changes.
    void SetPixel(int x, int y, const Color& c);
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Direct access for code that writes many pixels at once (glyph atlases); Apply() afterwards.
    std::vector<std::uint8_t>& EditPixels() {
        DrawIfPending();
        return pixels_;
    }
    void Apply();
    // After changing only a rectangle of the pixels (a glyph atlas adding glyphs): a backend holding an
    // earlier version can send just what changed.
    void ApplyRegion(TextureRegion region);
    // Bumped by every change of pixels, so backends know when to upload.
    std::uint64_t Version() const {
        DrawIfPending();
        return version_;
    }
    // The rectangle holding every change since `version`; false when one of them was not a region or
    // is no longer remembered (upload everything then).
    bool ChangedSince(std::uint64_t version, TextureRegion& out) const;
    // Left, bottom, right, top pixels that nine-slicing keeps unstretched, for sliced images that set
    // no border of their own; textures that are drawn knowing their shape set it (ShapeTexture).
    Vec4 SliceBorder() const { return sliceBorder_; }
    void SetSliceBorder(Vec4 border) { sliceBorder_ = border; }

    // Images larger than this on a side are refused.
    static constexpr int MaxSize = 8192;

private:
    // Reading pixels is const; drawing them late changes nothing a reader could have seen before.
    void DrawIfPending() const {
        if (pendingDraw_)
            const_cast<Texture*>(this)->DrawPending();
    }
    void DrawPending();

    int width_ = 0, height_ = 0;
    std::function<void(Texture&)> pendingDraw_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    // The region changes since version `regionsFrom_`, one per version, oldest first.
    struct Change {
        std::uint64_t version;
        TextureRegion region;
    };
    std::vector<Change> changes_;
    std::uint64_t regionsFrom_ = 1;
    Vec4 sliceBorder_{0, 0, 0, 0};
};

// Lets content name PNG files as textures.
void RegisterRenderLoaders(ContentDatabase& db);

// Writes RGBA8 pixels (bottom row first, as GL reads them) to a PNG file. False when it cannot.
bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace sb
