/*
 * Keeps the fixed table of shaders that materials can name, each with its program, queue,
 * blending, flags and default property values. Shaders::Find goes through All, which has
 * MakeShaders build the table on the first call, and returns a pointer into it; ShaderInfo::Find
 * does the same one level down, for a property of that shader.
 */
#include "engine/render/Shader.h"

namespace sb {

// Null means the shader has no such property. The pointer aims into this object's own vector, so
// it lasts only as long as that vector is left alone.
const ShaderProperty* ShaderInfo::Find(std::string_view property) const {
    for (const ShaderProperty& p : properties)
        if (p.name == property)
            return &p;
    return nullptr;
}

namespace {

// Fills the fields in ShaderProperty's order. The last one, the float default, is only a filler
// here: `kind` tells a reader which default counts.
ShaderProperty ColorProp(const char* name, Color c) {
    return {name, PropertyKind::COLOR, c, 0};
}
ShaderProperty FloatProp(const char* name, float v) {
    return {name, PropertyKind::FLOAT, {}, v};
}
ShaderProperty TextureProp(const char* name) {
    return {name, PropertyKind::TEXTURE, {}, 0};
}

// Each entry gets its own copy of a property list, so "Lit" and "Lit/Transparent" offer equal
// names and defaults yet share no storage.
std::vector<ShaderInfo> MakeShaders() {
    const std::vector<ShaderProperty> lit = {
        ColorProp("_Color", {1, 1, 1, 1}), TextureProp("_MainTex"), ColorProp("_EmissionColor", {0, 0, 0, 1}),
        TextureProp("_EmissionMap"),
        // Key-light highlight: its strength and tightness; rim light.
        FloatProp("_Specular", 0.25f), FloatProp("_Glossiness", 0.45f), FloatProp("_Rim", 0.35f)};
    // Glass: tint in _Color (its alpha the body's opacity); _Crack from 0 (whole) to 1 (about to break).
    const std::vector<ShaderProperty> glass = {ColorProp("_Color", {0.75f, 0.9f, 1, 0.45f}),
                                               TextureProp("_MainTex"),
                                               ColorProp("_EmissionColor", {0, 0, 0, 1}),
                                               TextureProp("_EmissionMap"),
                                               FloatProp("_Specular", 1.0f),
                                               FloatProp("_Glossiness", 0.85f),
                                               FloatProp("_Rim", 0.8f),
                                               FloatProp("_Crack", 0.0f)};
    const std::vector<ShaderProperty> unlit = {ColorProp("_Color", {1, 1, 1, 1}), TextureProp("_MainTex")};
    const std::vector<ShaderProperty> particle = {ColorProp("_TintColor", {1, 1, 1, 1}),
                                                  TextureProp("_MainTex")};
    // Top, horizon and bottom colours; the exponents shape how fast the sky leaves the horizon.
    const std::vector<ShaderProperty> sky = {ColorProp("_SkyColor1", {0.27f, 0.52f, 0.86f, 1}),
                                             ColorProp("_SkyColor2", {0.85f, 0.9f, 0.95f, 1}),
                                             ColorProp("_SkyColor3", {0.45f, 0.45f, 0.5f, 1}),
                                             FloatProp("_Exponent1", 1.0f),
                                             FloatProp("_Exponent2", 1.0f),
                                             FloatProp("_Intensity", 1.0f)};
    // The three flags are lit, castsShadows and depthWrite, in the order ShaderInfo declares them.
    // Entries in the Transparent queue neither cast shadows nor write depth. "Sky" is opaque but
    // writes no depth either: it draws first (1000 before 2000), and geometry drawn later must not
    // be hidden behind it.
    return {
        {"Lit", "lit", RenderQueue::Geometry, BlendMode::OPAQUE, true, true, true, lit},
        {"Lit/Transparent", "lit", RenderQueue::Transparent, BlendMode::ALPHA, true, false, false, lit},
        {"Glass", "glass", RenderQueue::Transparent, BlendMode::ALPHA, true, false, false, glass},
        {"Unlit", "unlit", RenderQueue::Geometry, BlendMode::OPAQUE, false, true, true, unlit},
        {"Unlit/Transparent", "unlit", RenderQueue::Transparent, BlendMode::ALPHA, false, false, false,
         unlit},
        {"Sky", "sky", RenderQueue::Background, BlendMode::OPAQUE, false, false, false, sky},
        {"Particles/Alpha", "particle", RenderQueue::Transparent, BlendMode::ALPHA, false, false, false,
         particle},
        {"Particles/Additive", "particle", RenderQueue::Transparent, BlendMode::ADDITIVE, false, false, false,
         particle},
    };
}

} // namespace

const std::vector<ShaderInfo>& Shaders::All() {
    // Built once and never changed afterwards, which is what keeps the pointers handed out by Find
    // valid.
    static const std::vector<ShaderInfo> all = MakeShaders();
    return all;
}

// The match is exact, case included: "Lit" is found, while "lit" is a program stem and gives null.
const ShaderInfo* Shaders::Find(std::string_view name) {
    for (const ShaderInfo& s : All())
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace sb
