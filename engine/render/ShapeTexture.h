#pragma once

#include "engine/render/Texture.h"

namespace sb {

enum class ShapeKind { ROUNDED_RECT, CIRCLE, PILL };
template <>
const EnumInfo& EnumInfoOf<ShapeKind>();

// A texture drawn from a description instead of a file: a rounded rectangle, a circle or a pill
// (corners of half the short side), filled with a vertical gradient, with an optional outline and a
// soft drop shadow around it. Interface panels and buttons use these, tinted by their Image colour, so
// the textures are usually white and grey and one of them serves every colour of the palette.
// The shadow lives in a margin around the shape (`blur` on every side, plus `shadowDrop` below), and
// the texture carries the nine-slice border that keeps the corners, outline and shadow unstretched.
class ShapeTexture : public Texture {
    SB_OBJECT(ShapeTexture, Texture)
public:
    ShapeKind shape = ShapeKind::ROUNDED_RECT;
    Vec2 size{64, 64}; // the shape itself, in pixels, without the shadow margin
    float radius = 16; // corner radius of a rounded rectangle
    Color topColor{1, 1, 1, 1};
    Color bottomColor{1, 1, 1, 1};
    float outline = 0; // width of the rim, inside the shape
    Color outlineColor{1, 1, 1, 1};
    float blur = 0;       // softness of the shadow; 0 draws none
    float shadowDrop = 0; // how far below the shape the shadow falls
    Color shadowColor{0, 0, 0, 0.4f};

    ShapeTexture();
    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // Draws the pixels from the fields; false with the reason when they describe no shape.
    bool Generate(std::string& error);

    // The largest side a description may ask for.
    static constexpr int MaxShapeSize = 1024;
    // The widest shadow margin, which keeps a texture's size bounded whatever content asks.
    static constexpr int MaxShadow = 256;
};

} // namespace sb
