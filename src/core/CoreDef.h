#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/base/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/random/RandomPoolElement.h"

#include <cstdint>
#include <vector>

namespace sb {

// Fire-mode meter tuning.
struct FireModeDef {
    std::int32_t fireModeUnlockScore = 0;    // meter value from which the fire mode is ready
    std::int32_t fireModeExtraBallScore = 0; // per ball left over when a section is cleared
    std::int32_t fireModeTargetScore = 0;    // per destroyed target

    void Reflect(Reflector& r) {
        r.Field("fireModeUnlockScore", fireModeUnlockScore);
        r.Field("fireModeExtraBallScore", fireModeExtraBallScore);
        r.Field("fireModeTargetScore", fireModeTargetScore);
    }
};

// One level record: how many sections (boss and bonus included) and the templates forced on the
// first ones.
struct LevelDef {
    std::int32_t sectionCount = 0;
    std::vector<AssetRef<SceneObject>> forcedSections;

    void Reflect(Reflector& r) {
        r.Field("sectionCount", sectionCount);
        r.Field("forcedSections", forcedSections);
    }
};

// A weighted entry of a section pool.
struct SectionPoolElem : RandomPoolElement<AssetRef<SceneObject>> {};

// The core game's tuning and its pools of section templates. Read-only at run time.
class CoreDef : public Asset {
    SB_OBJECT(CoreDef, Asset)
public:
    std::int32_t bonusEveryXLevel = 0;
    std::int32_t bigBossEveryXLevel = 0;
    float lastBallDelay = 0;
    float delayPreSection = 0;
    float delayPostSection = 0;
    float delayPostLevel = 0;
    float delayPostBoss = 0;
    AssetRef<SceneObject> throwedObjPrefab;
    float bombBallSpawnChanceDefault = 0;
    AssetRef<SceneObject> bombBallPickup;
    AssetRef<SceneObject> machineGunPickup;
    std::int32_t machineGunBallCount = 5;
    float machingGunBallDelay = 0.1f;
    Vec2 machingGunRandMin{0, 0};
    Vec2 machingGunRandMax{0, 0};
    FireModeDef fireModeDefault;
    FireModeDef fireModeHarder;
    float throwSpeed = 0;
    Vec3 ballDeltaRot{0, 0, 0};
    Vec3 extraBallDeltaRot{0, 0, 0};
    float targetsMassModifier = 1;
    float groupEntryDuration = 0.25f;
    std::int32_t continueBallCount = 0;
    float continueDuration = 0;
    std::int32_t targetScore = 1;
    std::int32_t pickupScoreLevelMul = 1;
    std::int32_t pickupScoreBase = 1;
    std::int32_t extraBallScoreLevelMul = 1;
    AssetRef<SceneObject> currencyPrefab;
    std::int32_t winLevelCurrenciesCount = 0;
    std::int32_t winEventCurrenciesCount = 0;
    std::vector<LevelDef> defaultLevels;
    std::vector<LevelDef> newFirstLevels;
    std::vector<LevelDef> defautLevelWithDiamond;
    std::vector<SectionPoolElem> basicSections;
    std::vector<SectionPoolElem> bossSections;
    std::vector<SectionPoolElem> bigBossSections;
    std::vector<SectionPoolElem> bonus_Tinf_BInf_Sections;
    std::vector<SectionPoolElem> bonus_Tinf_Sections;
    std::vector<SectionPoolElem> bonus_BInf_Sections;
    std::vector<SectionPoolElem> bonus_Chest_Sections;
    std::vector<SectionPoolElem> bonus_Diamond_Sections;

    // The templates of all eight pools, pool after pool; a template in two pools is listed twice.
    std::vector<AssetRef<SceneObject>> GetAllSections() const;
    // Authoring aid: the diamond level list becomes a copy of the default one.
    void CopyDefault() { defautLevelWithDiamond = defaultLevels; }

    void Reflect(Reflector& r) override;
};

} // namespace sb
