#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

class AmbianceDef;

// What every skin has for the shop: how it unlocks, its price, its picture. A skin is known by the
// asset name of its definition.
class SkinBase : public Asset {
    SB_OBJECT(SkinBase, Asset)
public:
    std::string unlockAchievementId; // empty for none
    std::int32_t purchaseCost = 0;   // soft currency; 0 for none
    AssetRef<Texture> thumbnail;
    std::string featureOnly; // A/B flag id: the skin exists only while it is on

    void Reflect(Reflector& r) override;
};

// A cannon look: the cannon's template and the colours and textures of the cannon and its balls.
class CannonSkinDef : public SkinBase {
    SB_OBJECT(CannonSkinDef, SkinBase)
public:
    AssetRef<SceneObject> prefab;
    Color cannonColor{1, 1, 1, 1};
    AssetRef<Texture> cannonTexture;
    Color ballsColor{1, 1, 1, 1};
    AssetRef<Texture> ballsTexture;

    void Reflect(Reflector& r) override;
};

// A set of ambiances the player unlocks and selects as one.
class AmbianceSkinDef : public SkinBase {
    SB_OBJECT(AmbianceSkinDef, SkinBase)
public:
    std::vector<AssetRef<AmbianceDef>> ambiancesList;

    void Reflect(Reflector& r) override;

    // Editor preview: force this skin and draw again.
    void Try();
};

} // namespace sb
