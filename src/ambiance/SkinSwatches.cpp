#include "src/ambiance/SkinSwatches.h"

#include "src/ambiance/AmbianceDef.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace sb {

namespace {

constexpr int S = SkinSwatches::Size;
constexpr float Corner = 18; // pixels; the slots' panels are rounded too

std::size_t At(int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(S) + static_cast<std::size_t>(x);
}

Color Mix(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}
Color Opaque(Color c) {
    c.a = 1;
    return c;
}
Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Coverage of a pixel centre by the rounded square of the whole picture, for soft corners.
float RoundedCoverage(int x, int y) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float cx = std::clamp(px, Corner, S - Corner), cy = std::clamp(py, Corner, S - Corner);
    const float d = std::hypot(px - cx, py - cy);
    return std::clamp(Corner - d + 0.5f, 0.0f, 1.0f);
}

// Coverage of a pixel centre by a disc, antialiased over one pixel.
float Disc(int x, int y, float cx, float cy, float r) {
    const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

void Finish(Texture& texture, const std::vector<Color>& pixels) {
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            Color c = pixels[At(x, y)];
            c.a *= RoundedCoverage(x, y);
            texture.SetPixel(x, y, c);
        }
    texture.Apply();
}

// Painted when a screen first shows it: a launch opens none of the skins screens.
std::shared_ptr<Texture> Later(std::function<void(Texture&)> draw) {
    auto texture = std::make_shared<Texture>();
    texture->wrapMode = TextureWrap::CLAMP;
    texture->filterMode = TextureFilter::BILINEAR;
    texture->DrawOnFirstUse(S, S, std::move(draw));
    return texture;
}

// One theme's strip: columns [x0, x1) of the picture.
void DrawAmbiance(std::vector<Color>& px, const AmbianceDef& def, int x0, int x1) {
    const int groundTop = S * 30 / 100;
    const float width = static_cast<float>(x1 - x0);
    for (int y = 0; y < S; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c;
            if (y >= groundTop) {
                // The sky from the horizon colour up to the zenith colour.
                const float t = static_cast<float>(y - groundTop) / static_cast<float>(S - groundTop);
                c = Mix(Opaque(def.skyColor2), Opaque(def.skyColor1), std::pow(t, 0.8f));
            } else {
                // The ground darkens towards the viewer.
                const float t = static_cast<float>(y) / static_cast<float>(groundTop);
                c = Mix(Shade(Opaque(def.groundColor), 0.7f), Opaque(def.groundColor), t);
            }
            px[At(x, y)] = c;
        }
    // A thin horizon line, then three targets standing on the ground.
    for (int x = x0; x < x1; ++x)
        for (int y = groundTop; y < groundTop + 3; ++y)
            px[At(x, y)] = Opaque(def.horizonColor);
    for (int i = 0; i < 3; ++i) {
        const Color target = Opaque(def.targetsColorGradient.Evaluate(static_cast<float>(i) / 2.0f));
        const float size = width * 0.2f;
        const float cx = static_cast<float>(x0) + width * (0.22f + 0.28f * static_cast<float>(i));
        const float bottom = static_cast<float>(groundTop) - 2.0f;
        const float height = size * (i == 1 ? 1.6f : 1.1f);
        for (int y = 0; y < S; ++y)
            for (int x = x0; x < x1; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                if (std::abs(fx - cx) <= size * 0.5f && fy >= bottom && fy <= bottom + height) {
                    const bool edge = std::abs(fx - cx) > size * 0.5f - 2 || fy > bottom + height - 2;
                    px[At(x, y)] = edge ? Shade(target, 0.75f) : target;
                }
            }
    }
}

void PaintAmbiance(Texture& texture, const std::vector<AssetRef<AmbianceDef>>& held);
void PaintCannon(Texture& texture, const Color& body, const Color& ball);

} // namespace

namespace SkinSwatches {

std::shared_ptr<Texture> Ambiance(const AmbianceSkinDef& skin) {
    // The themes are held, not the skin: the picture may be painted after the skin is gone.
    std::vector<AssetRef<AmbianceDef>> held;
    for (const AssetRef<AmbianceDef>& def : skin.ambiancesList)
        if (def)
            held.push_back(def);
    return Later([held = std::move(held)](Texture& texture) { PaintAmbiance(texture, held); });
}

std::shared_ptr<Texture> Cannon(const CannonSkinDef& skin) {
    return Later([body = Opaque(skin.cannonColor), ball = Opaque(skin.ballsColor)](Texture& texture) {
        PaintCannon(texture, body, ball);
    });
}

} // namespace SkinSwatches

namespace {

void PaintAmbiance(Texture& texture, const std::vector<AssetRef<AmbianceDef>>& held) {
    std::vector<Color> px(At(0, S), Color{0.11f, 0.14f, 0.31f, 1});
    std::vector<const AmbianceDef*> themes;
    for (const AssetRef<AmbianceDef>& def : held)
        themes.push_back(def.Get());
    const int count = std::min<int>(static_cast<int>(themes.size()), 4);
    for (int i = 0; i < count; ++i)
        DrawAmbiance(px, *themes[static_cast<std::size_t>(i)], S * i / count, S * (i + 1) / count);
    // Dark seams between the strips.
    for (int i = 1; i < count; ++i)
        for (int y = 0; y < S; ++y)
            for (int x = S * i / count - 1; x <= S * i / count; ++x)
                px[At(x, y)] = Color{0.05f, 0.07f, 0.16f, 1};
    Finish(texture, px);
}

void PaintCannon(Texture& texture, const Color& body, const Color& ball) {
    const Color back{0.11f, 0.14f, 0.31f, 1};
    std::vector<Color> px(At(0, S));
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // A soft light behind, tinted by the cannon's colour.
            const float glow = Disc(x, y, S * 0.5f, S * 0.55f, S * 0.62f) * 0.35f;
            Color c = Mix(back, body, glow * 0.6f);
            // The barrel, pointing up and to the right, on its base.
            const float fx = static_cast<float>(x) + 0.5f - S * 0.42f,
                        fy = static_cast<float>(y) + 0.5f - S * 0.36f;
            const float along = (fx + fy) * 0.7071f, across = (fy - fx) * 0.7071f;
            if (along > -6 && along < S * 0.5f && std::abs(across) < S * 0.12f)
                c = Mix(Shade(body, 0.8f), body, 0.5f + across / (S * 0.24f));
            const float base = Disc(x, y, S * 0.40f, S * 0.32f, S * 0.22f);
            c = Mix(c, Shade(body, 0.9f), base);
            // The ball, leaving the muzzle, with a highlight.
            const float b = Disc(x, y, S * 0.74f, S * 0.70f, S * 0.13f);
            c = Mix(c, ball, b);
            c = Mix(c, Mix(ball, Color{1, 1, 1, 1}, 0.6f), Disc(x, y, S * 0.71f, S * 0.74f, S * 0.04f) * b);
            px[At(x, y)] = c;
        }
    Finish(texture, px);
}

} // namespace

} // namespace sb
