#pragma once

#include "engine/base/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace sb {

// Render queue bands: lower draws first.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

enum class BlendMode { OPAQUE, ALPHA, ADDITIVE };

enum class PropertyKind { COLOR, FLOAT, TEXTURE };

struct ShaderProperty {
    std::string name;
    PropertyKind kind = PropertyKind::COLOR;
    Color color{1, 1, 1, 1}; // default of a colour property
    float value = 0;         // default of a float property
};

// What the renderer knows about a shader: the GLSL program it runs (files under content/shaders/),
// how it blends, and the properties a material of it offers with their defaults.
struct ShaderInfo {
    std::string name;
    std::string program; // file stem: <program>.vert and <program>.frag
    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::OPAQUE;
    bool lit = false;
    bool castsShadows = false;
    bool depthWrite = true;
    std::vector<ShaderProperty> properties;

    const ShaderProperty* Find(std::string_view property) const;
};

// The shaders the game's materials may name: "Lit", "Lit/Transparent", "Glass", "Unlit", "Unlit/Transparent",
// "Sky", "Particles/Alpha" and "Particles/Additive".
namespace Shaders {
const ShaderInfo* Find(std::string_view name);
const std::vector<ShaderInfo>& All();
} // namespace Shaders

} // namespace sb
