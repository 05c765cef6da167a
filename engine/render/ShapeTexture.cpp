/*
 * Draws a rounded rectangle, circle or pill into a texture from a handful of fields. Loading calls
 * Generate, which checks the fields, works out the margin the shadow needs, and then colours each
 * pixel by its signed distance to the shape's edge. The same distance function gives the fill, the
 * outline and the shifted shadow, which are then layered with Over. The finished pixels go to
 * SetPixels, and the nine-slice border is set from the same measurements.
 */
#include "engine/render/ShapeTexture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<ShapeKind>() {
    // The numbers follow the enumerators' declaration order; reordering ShapeKind means changing
    // them too.
    static const EnumInfo info{"ShapeKind", {{"ROUNDED_RECT", 0}, {"CIRCLE", 1}, {"PILL", 2}}};
    return info;
}

namespace {

// Signed distance from p to a rounded box centred on the origin (negative inside).
float RoundedBox(Vec2 p, Vec2 half, float r) {
    // Half size (32, 32), r 16, p (32, 0): q is (16, -16), the length term 16, the inner term 0,
    // so the result is 0, exactly on the edge.
    const Vec2 q = glm::abs(p) - half + Vec2(r, r);
    return glm::length(glm::max(q, Vec2(0, 0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Smooth(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// `top` over `under`, both straight (not premultiplied) alpha.
Color Over(const Color& top, const Color& under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    // Each colour is weighted by the alpha it contributes, then divided by the total to stay
    // straight; the early return above keeps that total from being zero. White at 0.5 over black
    // at 0.4 gives alpha 0.7 and a grey of about 0.71.
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

} // namespace

ShapeTexture::ShapeTexture() {
    // Stretched by nine-slicing and drawn near one texel per pixel: no mipmaps, no wrapping.
    wrapMode = TextureWrap::CLAMP;
    filterMode = TextureFilter::BILINEAR;
}

void ShapeTexture::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shape", shape);
    r.Field("size", size);
    r.Field("radius", radius);
    r.Field("topColor", topColor);
    r.Field("bottomColor", bottomColor);
    r.Field("outline", outline);
    r.Field("outlineColor", outlineColor);
    r.Field("blur", blur);
    r.Field("shadowDrop", shadowDrop);
    r.Field("shadowColor", shadowColor);
}

// Later changes to the fields do not show until Generate runs again.
bool ShapeTexture::OnLoaded(std::string& error) {
    return Generate(error);
}

bool ShapeTexture::Generate(std::string& error) {
    // Written as a negated "all in range" so that a NaN, which fails every comparison, is refused
    // too. The checks come before any pixel work, so a failure leaves the old picture in place.
    if (!(size.x >= 1 && size.y >= 1 && size.x <= MaxShapeSize && size.y <= MaxShapeSize)) {
        error =
            fmt::format("a shape of {} x {} pixels: each side must be 1 to {}", size.x, size.y, MaxShapeSize);
        return false;
    }
    if (!(radius >= 0 && outline >= 0 && blur >= 0 && shadowDrop >= 0)) {
        error = "radius, outline, blur and shadowDrop must be 0 or more";
        return false;
    }
    if (blur > MaxShadow || shadowDrop > MaxShadow) {
        error = fmt::format("blur and shadowDrop are at most {} pixels", MaxShadow);
        return false;
    }
    const float shortSide = std::min(size.x, size.y);
    // A radius above half the short side would make opposite corners overlap: 64 x 20 with radius
    // 16 uses 10. Circles and pills ignore `radius`.
    float r = shape == ShapeKind::ROUNDED_RECT ? std::min(radius, shortSide * 0.5f) : shortSide * 0.5f;
    Vec2 shapeSize = size;
    if (shape == ShapeKind::CIRCLE)
        shapeSize = {shortSide, shortSide};

    // Size 64 x 64 with blur 8 and shadowDrop 4 gives side 8 and below 12, so the texture is 80 x
    // 84 and the shape's centre is at (40, 44). Row 0 is the bottom, hence `below` in the centre's
    // y.
    const int side = static_cast<int>(std::ceil(blur));
    const int below = side + static_cast<int>(std::ceil(shadowDrop));
    const int w = static_cast<int>(std::ceil(shapeSize.x)) + 2 * side;
    const int h = static_cast<int>(std::ceil(shapeSize.y)) + side + below;
    const Vec2 half = shapeSize * 0.5f;
    const Vec2 centre{side + half.x, below + half.y};
    const bool shadow = blur > 0 && shadowColor.a > 0;

    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 p = Vec2(x + 0.5f, y + 0.5f) - centre;
            const float d = RoundedBox(p, half, r);
            // Gradient from the bottom edge of the shape to its top.
            const float t = math::Clamp01((p.y + half.y) / shapeSize.y);
            Color fill = Color::Lerp(bottomColor, topColor, t);
            // With an outline of 3 the rim colour starts at d = -3.5, is half mixed at -3 and full
            // from -2.5 outward.
            if (outline > 0)
                fill = Color::Lerp(fill, outlineColor, math::Clamp01(d + outline + 0.5f));
            fill.a *= math::Clamp01(0.5f - d); // one pixel of anti-aliasing at the edge
            Color under{shadowColor.r, shadowColor.g, shadowColor.b, 0};
            if (shadow) {
                // Adding the drop samples the shape higher up, which makes its shadow appear
                // lower.
                const float ds = RoundedBox(p + Vec2(0, shadowDrop), half, r);
                // With blur 8 the shadow is full at ds = -8, half at the edge and gone at 8, just
                // where the margin ends. `shadow` guarantees a blur above 0 for the division.
                under.a = shadowColor.a * Smooth((blur - ds) / (2 * blur));
            }
            const Color c = Over(fill, under);
            std::uint8_t* o = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                  4];
            o[0] = static_cast<std::uint8_t>(std::lround(math::Clamp01(c.r) * 255));
            o[1] = static_cast<std::uint8_t>(std::lround(math::Clamp01(c.g) * 255));
            o[2] = static_cast<std::uint8_t>(std::lround(math::Clamp01(c.b) * 255));
            o[3] = static_cast<std::uint8_t>(std::lround(math::Clamp01(c.a) * 255));
        }
    }
    SetPixels(w, h, std::move(px));
    // Corners, rim and shadow stay whole; the gradient's middle rows stretch. The shadow's corners sit
    // `shadowDrop` lower than the shape's, so the top keeps as much as the bottom.
    const float corner = std::ceil(std::max(r, outline)) + 1;
    // Capped at half the texture so opposite borders cannot overlap. In the 80 x 84 example with
    // radius 16, corner is 17, across 25 and along 29.
    const float across = std::min(side + corner, w * 0.5f), along = std::min(below + corner, h * 0.5f);
    SetSliceBorder({across, along, across, along});
    return true;
}

} // namespace sb
