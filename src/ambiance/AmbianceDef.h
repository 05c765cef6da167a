#pragma once

#include "engine/anim/Gradient.h"
#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "src/ambiance/SkinBase.h"

#include <string>
#include <vector>

namespace sb {

// The colour (and optional texture) an ambiance gives one special decor material.
struct SpecialColorDef {
    std::string id;
    Color color{1, 1, 1, 1};
    AssetRef<Texture> texture;

    void Reflect(Reflector& r) {
        r.Field("id", id);
        r.Field("color", color);
        r.Field("texture", texture);
    }
};

// A visual theme: the colours of everything themed, the decor placed in the scene, the cannon look
// used when none is forced, and the variant used for big-boss sections.
class AmbianceDef : public Asset {
    SB_OBJECT(AmbianceDef, Asset)
public:
    AssetRef<CannonSkinDef> defaultCannonSkin;
    Gradient targetsColorGradient;
    Color glassTargetsColor{1, 1, 1, 1};
    Color groundColor{1, 1, 1, 1};
    Color wallColor{1, 1, 1, 1};
    Color horizonColor{1, 1, 1, 1};
    Color dirLightColor{1, 1, 1, 1};
    Color ambiantColor{0.2f, 0.2f, 0.2f, 1};
    Color skyColor1{1, 1, 1, 1};
    Color skyColor2{1, 1, 1, 1};
    Color skyColor3{1, 1, 1, 1};
    std::vector<SpecialColorDef> specialColors;
    std::vector<AssetRef<SceneObject>> prefabs; // decor under the controller's spawnCont
    AssetRef<AmbianceDef> bossVariant;
    // How the renderer develops the light: dark ambiances raise the exposure to stay readable.
    float exposure = 1;
    Color gradeColor{1, 1, 1, 1};

    void Reflect(Reflector& r) override;

    // Editor preview: apply at once.
    void Try();
};

// Every ambiance of the game, for the debug menu.
class AmbiancesDef : public Asset {
    SB_OBJECT(AmbiancesDef, Asset)
public:
    std::vector<AssetRef<AmbianceDef>> ambiances;
    std::vector<std::string> abTestCohortOnly;

    void Reflect(Reflector& r) override;
};

} // namespace sb
