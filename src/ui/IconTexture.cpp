/*
 * Paints an icon from a list of simple shapes into the alpha channel of a white square texture.
 * Loading checks the size and registers a deferred draw; the draw then samples each pixel on a 4
 * by 4 grid and turns the share of covered samples into alpha. Shapes are applied in list order,
 * so their order in the data decides the picture.
 */
#include "src/ui/IconTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<IconShapeKind>() {
    static const EnumInfo info{"IconShapeKind", {{"DISK", 0}, {"RING", 1}, {"BOX", 2}, {"STAR", 3}}};
    return info;
}

void IconShape::Reflect(Reflector& r) {
    r.Field("shape", shape);
    r.Field("center", center);
    r.Field("radius", radius);
    r.Field("innerRadius", innerRadius);
    r.Field("min", min);
    r.Field("max", max);
    r.Field("cut", cut);
}

namespace {
// Even-odd test against a closed polygon.
template <std::size_t N>
bool InPolygon(const std::array<Vec2, N>& poly, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // The two strict comparisons count a corner lying exactly at p.y for one side only, and
        // they rule out a horizontal edge, so the division never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Ten corners, a point straight up first.
std::array<Vec2, 10> StarCorners(const IconShape& s) {
    std::array<Vec2, 10> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Corners are 36 degrees apart. Index 0 gives sine 0 and cosine 1, hence the point
        // straight up; even indices use the outer radius, odd ones the notch radius.
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float r = i % 2 == 0 ? s.radius : s.innerRadius;
        corners[i] = s.center + Vec2(r * std::sin(angle), r * std::cos(angle));
    }
    return corners;
}

// A piece with its star's corners worked out once, not at each of the picture's samples.
struct PreparedShape {
    // Points into the texture's own list, so a prepared shape is valid only while that list stays
    // unchanged, as it does during Draw.
    const IconShape* shape;
    std::array<Vec2, 10> corners;
    bool Contains(Vec2 p) const {
        return shape->shape == IconShapeKind::STAR ? InPolygon(corners, p) : shape->Contains(p);
    }
};
} // namespace

bool IconShape::Contains(Vec2 p) const {
    const Vec2 d = p - center;
    const float r2 = d.x * d.x + d.y * d.y;
    switch (shape) {
    case IconShapeKind::DISK:
        return r2 <= radius * radius;
    case IconShapeKind::RING:
        return r2 <= radius * radius && r2 >= innerRadius * innerRadius;
    case IconShapeKind::BOX:
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    case IconShapeKind::STAR:
        return InPolygon(StarCorners(*this), p);
    }
    return false;
}

void IconTexture::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("size", size);
    r.Field("shapes", shapes);
}

bool IconTexture::OnLoaded(std::string& error) {
    if (size < 1 || size > 1024) {
        error = "an icon's size must be between 1 and 1024 pixels";
        return false;
    }
    // Painted when a screen first shows it: most icons belong to screens a launch never opens.
    DrawOnFirstUse(size, size, [](Texture& self) { static_cast<IconTexture&>(self).Draw(); });
    return true;
}

void IconTexture::Draw() {
    constexpr int Samples = 4; // a side, per pixel: smooth edges
    // Draw is public and can run without OnLoaded's check, so the side is bounded again before the
    // buffer is sized.
    const int side = std::clamp(size, 1, 1024);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 255);
    std::vector<PreparedShape> prepared;
    prepared.reserve(shapes.size());
    for (const IconShape& s : shapes)
        prepared.push_back({&s, s.shape == IconShapeKind::STAR ? StarCorners(s) : std::array<Vec2, 10>{}});
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int hits = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    // Sample centres are mapped to the -1 to 1 square: for side 128, the first
                    // sample of pixel 0 lies at 0.125 / 128 * 2 - 1, about -0.998.
                    const Vec2 p{
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples) / side * 2 - 1,
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples) / side * 2 - 1};
                    bool in = false;
                    // The last shape containing the sample decides, so a shape listed after a cut
                    // can fill the hole again.
                    for (const PreparedShape& s : prepared)
                        if (s.Contains(p))
                            in = !s.shape->cut;
                    hits += in ? 1 : 0;
                }
            // Rows go bottom first, as textures keep them.
            rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                  static_cast<std::size_t>(x)) *
                     4 +
                 3] = static_cast<std::uint8_t>(hits * 255 / (Samples * Samples));
        }
    SetPixels(side, side, std::move(rgba));
    Apply();
}

} // namespace sb
