#pragma once

#include "engine/base/Math.h"
#include "engine/base/Reflect.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

enum class IconShapeKind { DISK, RING, BOX, STAR };
template <>
const EnumInfo& EnumInfoOf<IconShapeKind>();

// One piece of an icon, in a square from (-1, -1) at the bottom left to (1, 1) at the top right: a disk
// (`radius`), a ring (`innerRadius` to `radius`), a box (`min` to `max`) or a five-pointed star (points
// at `radius`, notches at `innerRadius`). A `cut` piece takes its area out of the ones before it.
struct IconShape {
    IconShapeKind shape = IconShapeKind::DISK;
    Vec2 center{0, 0};
    float radius = 1;
    float innerRadius = 0.5f;
    Vec2 min{-1, -1};
    Vec2 max{1, 1};
    bool cut = false;

    void Reflect(Reflector& r);
    bool Contains(Vec2 p) const;
};

// A white picture on transparent, drawn from the pieces its file lists (smoothed edges) the first time
// its pixels are read, so the interface can tint it: the saga map's round pieces and the challenge types'
// icons.
class IconTexture : public Texture {
    SB_OBJECT(IconTexture, Texture)
public:
    std::int32_t size = 128;
    std::vector<IconShape> shapes;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;
    // Paints the pieces at `size` pixels a side.
    void Draw();
};

} // namespace sb
