#pragma once

#include "engine/base/Math.h"
#include "engine/base/Reflect.h"

#include <vector>

namespace sb {

struct GradientColorKey {
    Color color{1, 1, 1, 1}; // alpha comes from the alpha keys
    float time = 0;
    void Reflect(Reflector& r);
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    void Reflect(Reflector& r);
};

// BLEND interpolates between keys; FIXED holds each key's value back to the key before it.
enum class GradientMode { BLEND, FIXED };

template <>
const EnumInfo& EnumInfoOf<GradientMode>();

// A colour over 0..1 from colour keys and separate alpha keys. With no keys of a kind it is opaque
// white in that part.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::BLEND;

    void Reflect(Reflector& r);
    Color Evaluate(float time) const;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
};

} // namespace sb
