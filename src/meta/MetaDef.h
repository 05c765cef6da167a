#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "src/ambiance/SkinBase.h"
#include "src/capture/CreativeAppDef.h"
#include "src/services/ChallengeDef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

// One zone of the saga map: how many levels it holds, its view on the map, and the ambiance its
// levels are played in.
struct SagaMapZoneDef {
    std::int32_t levelCount = 1;
    AssetRef<SceneObject> prefab;
    AssetRef<AmbianceSkinDef> ambianceSkin;

    void Reflect(Reflector& r) {
        r.Field("levelCount", levelCount);
        r.Field("prefab", prefab);
        r.Field("ambianceSkin", ambianceSkin);
    }
};

// The meta game's tuning: skins, saga map, challenge events, and the capture definition of a build
// made for recording footage (none in an ordinary build).
class MetaDef : public Asset {
    SB_OBJECT(MetaDef, Asset)
public:
    std::vector<AssetRef<CannonSkinDef>> cannonSkins;
    std::vector<AssetRef<CannonSkinDef>> cannonSkinsLess;
    std::vector<AssetRef<AmbianceSkinDef>> ambiancesSkins;
    std::int32_t onboardingMapButtonMinLevel = 0;
    std::vector<SagaMapZoneDef> mapZones;
    std::int32_t onboardingChallengeButtonMinLevel = 0;
    std::vector<AssetRef<ChallengeDef>> allChallenges;
    std::int32_t challengeEventDurationSeconds = 86400;
    std::vector<ChallengeTypeDef> challengeTypesDef;
    AssetRef<CreativeAppDef> creativeAppDef;

    // The zone of a level; the zones repeat for ever past the last. None for a negative level or
    // without zones.
    const SagaMapZoneDef* GetSagaZoneOfLevel(std::int32_t levelIdx) const;
    const ChallengeDef* GetChallenge(std::string_view id) const;
    AssetRef<ChallengeDef> GetChallengeRef(std::string_view id) const;
    const ChallengeTypeDef* GetChallengeTypeDef(ChallengeType type) const;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;
};

} // namespace sb
