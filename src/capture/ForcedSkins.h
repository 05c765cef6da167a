#pragma once

#include "engine/anim/Gradient.h"
#include "engine/base/Math.h"
#include "engine/base/Reflect.h"
#include "engine/render/Texture.h"

#include <string>

namespace sb {

// A ball look the capture operator can force; the ambiance applies it.
struct ForcedBallSkin {
    std::string name; // shown in the debug menu
    Color ballsColor{1, 1, 1, 1};
    AssetRef<Texture> ballsTexture;

    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("ballsColor", ballsColor);
        r.Field("ballsTexture", ballsTexture);
    }
};

// A target look the capture operator can force: the colour bands come from the gradient.
struct ForcedTargetSkin {
    std::string name;
    Gradient colorGradient;
    AssetRef<Texture> texture;
    AssetRef<Texture> emissionTexture;

    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("colorGradient", colorGradient);
        r.Field("texture", texture);
        r.Field("emissionTexture", emissionTexture);
    }
};

} // namespace sb
