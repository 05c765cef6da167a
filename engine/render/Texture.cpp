/*
 * Holds a texture's RGBA pixels in memory, bottom row first, and lets them be filled, decoded,
 * edited, drawn late and saved as PNG. A version number tells readers that something changed.
 * SetPixel does not raise it, so edits have to be followed by Apply for the whole texture or
 * ApplyRegion for a rectangle. A reader passes the version it last saw to ChangedSince and gets
 * the rectangle to refresh, or false when it must take the whole texture.
 */
#include "engine/render/Texture.h"

#include "engine/assets/ContentDatabase.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<TextureWrap>() {
    static const EnumInfo info{"TextureWrap", {{"REPEAT", 0}, {"CLAMP", 1}}};
    return info;
}
template <>
const EnumInfo& EnumInfoOf<TextureFilter>() {
    static const EnumInfo info{"TextureFilter", {{"POINT", 0}, {"BILINEAR", 1}, {"TRILINEAR", 2}}};
    return info;
}

namespace {
// Rounds to the nearest step, so a colour read by GetPixel and written back unchanged keeps its
// bytes.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}
} // namespace

void Texture::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("wrapMode", wrapMode);
    r.Field("filterMode", filterMode);
    r.State("width", width_);
    r.State("height", height_);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, const Color& fill) {
    auto t = std::make_shared<Texture>();
    // Sizes are clamped, not refused, so a width of 0 gives 1 and SetPixels below accepts the
    // buffer.
    width = std::clamp(width, 1, MaxSize);
    height = std::clamp(height, 1, MaxSize);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < px.size(); i += 4)
        std::memcpy(&px[i], c, 4);
    t->SetPixels(width, height, std::move(px));
    return t;
}

std::shared_ptr<Texture> Texture::Checker(int width, int height, int cell, const Color& a, const Color& b) {
    auto t = Create(width, height, a);
    // A cell of 0 would divide by zero below. The loops use the texture's own size because Create
    // may have clamped the one asked for. With cell 8, pixel (8, 0) gets `b` and (8, 8) gets `a`
    // again.
    cell = std::max(cell, 1);
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x)
            if (((x / cell) + (y / cell)) % 2 == 1)
                t->SetPixel(x, y, b);
    t->Apply();
    return t;
}

std::shared_ptr<Texture> Texture::DecodePng(const std::string& bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The decoder takes its length as an int.
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    // Reads only the header, so an oversized image is refused before memory is spent on decoding
    // it.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        error = fmt::format("not a readable image ({})", stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > MaxSize || h > MaxSize) {
        error = fmt::format("image of {} x {} pixels is larger than {} on a side", w, h, MaxSize);
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        error = fmt::format("not a readable image ({})", stbi_failure_reason());
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> px(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<std::size_t>(h - 1 - y) * row],
                    pixels + static_cast<std::size_t>(y) * row, row);
    stbi_image_free(pixels);
    auto t = std::make_shared<Texture>();
    t->SetPixels(w, h, std::move(px));
    return t;
}

void Texture::DrawOnFirstUse(int width, int height, std::function<void(Texture&)> draw) {
    width_ = std::clamp(width, 1, MaxSize);
    height_ = std::clamp(height, 1, MaxSize);
    // The buffer gets its full size, all transparent black, so the drawing can set pixels straight
    // away. Apply then counts as a change even though nothing is drawn yet.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    pendingDraw_ = std::move(draw);
    Apply();
}

void Texture::DrawPending() {
    // Taken out first: the drawing reads and writes pixels through the same calls.
    const std::function<void(Texture&)> draw = std::move(pendingDraw_);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly;
    // otherwise the drawing could start again from within itself.
    pendingDraw_ = nullptr;
    if (draw)
        draw(*this);
}

// Outside the texture this reads transparent black.
Color Texture::GetPixel(int x, int y) const {
    DrawIfPending();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Points outside are ignored, so a drawing may run over the edges. Call Apply or ApplyRegion after
// the last pixel of a batch.
void Texture::SetPixel(int x, int y, const Color& c) {
    DrawIfPending();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)) *
                               4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers. A refused call is silent and keeps the old pixels, size and version.
    const std::size_t needed =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (width <= 0 || height <= 0 || width > MaxSize || height > MaxSize || rgba.size() != needed)
        return;             // a wrong size would read past the pixels on upload
    pendingDraw_ = nullptr; // replaced before it was drawn
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    Apply();
}

void Texture::Apply() {
    ++version_;
    // The remembered regions are superseded: a reader at an older version now falls below
    // regionsFrom_ and takes the whole texture.
    changes_.clear();
    regionsFrom_ = version_;
}

void Texture::ApplyRegion(TextureRegion r) {
    // Clipped to the texture: x -4 with width 10 becomes x 0 with width 6. A region wholly outside
    // does not even raise the version.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, width_), y1 = std::min(r.y + r.h, height_);
    if (x1 <= x0 || y1 <= y0)
        return;
    ++version_;
    // A bounded memory of regions: a backend further behind uploads the whole texture.
    constexpr std::size_t Remembered = 64;
    if (changes_.size() == Remembered) {
        // The oldest region is forgotten, so readers must have seen at least its version. After
        // Apply at version 5, regions 6 to 69 fill the list; version 70 drops 6, and a reader at 5
        // gets false while one at 6 can still merge 7 to 70.
        regionsFrom_ = changes_.front().version;
        changes_.erase(changes_.begin());
    }
    changes_.push_back({version_, {x0, y0, x1 - x0, y1 - y0}});
}

bool Texture::ChangedSince(std::uint64_t version, TextureRegion& out) const {
    // Comes before the version check because a postponed drawing may itself raise the version.
    DrawIfPending();
    if (version < regionsFrom_ || version > version_)
        return false;
    // Starts inside out so the first newer region sets all four edges. The result is one box
    // around them all: 4 x 4 at (0, 0) and 2 x 2 at (10, 10) give 12 x 12. With nothing newer, x1
    // stays 0 and the region is empty, still with true.
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const Change& c : changes_) {
        if (c.version <= version)
            continue;
        x0 = std::min(x0, c.region.x);
        y0 = std::min(y0, c.region.y);
        x1 = std::max(x1, c.region.x + c.region.w);
        y1 = std::max(y1, c.region.y + c.region.h);
    }
    out = x1 > x0 ? TextureRegion{x0, y0, x1 - x0, y1 - y0} : TextureRegion{};
    return true;
}

void RegisterRenderLoaders(ContentDatabase& db) {
    // `path` comes without its extension. A failed decode becomes a ContentError that names the
    // file.
    db.RegisterLoader(typeid(Texture), ".png", [](ContentDatabase& content, const std::string& path) {
        const std::string bytes = content.ReadText(path + ".png");
        std::string error;
        std::shared_ptr<Texture> t = Texture::DecodePng(bytes, error);
        if (!t)
            throw ContentError(fmt::format("{}.png: {}", path, error));
        return std::static_pointer_cast<Object>(t);
    });
}

bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    // Files store the top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Flipped in a copy, so the caller's pixels stay bottom row first. The size check above keeps
    // the row copies within `rgba`.
    std::vector<std::uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(height - 1 - y) * row],
                    &rgba[static_cast<std::size_t>(y) * row], row);
    // The last argument is the bytes per row; the writer returns 0 on failure.
    return stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

} // namespace sb
