#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

enum class ChallengeType : std::int32_t { LOW_BALLS = 0, SNIPER = 1, MACHINE_GUN = 2 };

template <>
const EnumInfo& EnumInfoOf<ChallengeType>();

// A hand-made run: its own sections, played in order instead of a level's. Known by its asset name.
class ChallengeDef : public Asset {
    SB_OBJECT(ChallengeDef, Asset)
public:
    std::string displayName; // locale key of the name shown during the run
    std::vector<AssetRef<SceneObject>> sections;
    ChallengeType type = ChallengeType::LOW_BALLS;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;
};

// How the event screens present one kind of challenge.
struct ChallengeTypeDef {
    ChallengeType type = ChallengeType::LOW_BALLS;
    std::string titleLocKey;
    std::string descLocKey;
    AssetRef<Texture> icon;

    void Reflect(Reflector& r) {
        r.Field("type", type);
        r.Field("titleLocKey", titleLocKey);
        r.Field("descLocKey", descLocKey);
        r.Field("icon", icon);
    }
};

} // namespace sb
