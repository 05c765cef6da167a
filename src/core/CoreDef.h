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

// How levels keep getting harder as the index grows, beyond what the level records say: past the
// last record the sections keep coming, and from `fromLevel` on every section is a little meaner
// with each level (fewer balls, faster platforms, tougher boss heads, hard templates drawn more).
struct LevelGrowthDef {
    std::int32_t fromLevel = 0; // 0-based level index from which the steps count
    std::int32_t levelsPerSection =
        0; // past the last level record, one more section every this many levels; 0: never
    std::int32_t maxSectionCount = 0;  // the grown section count stops here; 0: no cap
    float ballShareLostPerLevel = 0;   // share of a limited ordinary section's balls taken away per step
    float minBallShare = 1;            // a section keeps at least this share of its balls
    float motionGainPerLevel = 0;      // moving platforms run this share faster per step
    float maxMotionGain = 0;           // at most this share faster
    std::int32_t levelsPerBossHit = 0; // boss heads take one more hit every this many steps; 0: never
    std::int32_t maxBossExtraHits = 0;
    std::vector<AssetRef<SceneObject>> hardSections; // ordinary templates drawn more as levels grow
    std::int32_t hardWeightPerLevel = 0;             // weight added to each of them per step
    std::int32_t maxHardWeight = 0;                  // at most this much added

    void Reflect(Reflector& r) {
        r.Field("fromLevel", fromLevel);
        r.Field("levelsPerSection", levelsPerSection);
        r.Field("maxSectionCount", maxSectionCount);
        r.Field("ballShareLostPerLevel", ballShareLostPerLevel);
        r.Field("minBallShare", minBallShare);
        r.Field("motionGainPerLevel", motionGainPerLevel);
        r.Field("maxMotionGain", maxMotionGain);
        r.Field("levelsPerBossHit", levelsPerBossHit);
        r.Field("maxBossExtraHits", maxBossExtraHits);
        r.Field("hardSections", hardSections);
        r.Field("hardWeightPerLevel", hardWeightPerLevel);
        r.Field("maxHardWeight", maxHardWeight);
    }

    std::int32_t Steps(std::int32_t levelIdx) const {
        return levelIdx > fromLevel ? levelIdx - fromLevel : 0;
    }
    // The section count of a level past the last record (`lastRecordIdx`), grown from that record's.
    std::int32_t SectionCount(std::int32_t recordCount, std::int32_t levelIdx,
                              std::int32_t lastRecordIdx) const;
    // The balls a limited ordinary section gives at this level; unlimited (negative) stays so.
    std::int32_t BallCount(std::int32_t authored, std::int32_t levelIdx) const;
    // How many times faster than authored the platforms move.
    float MotionPace(std::int32_t levelIdx) const;
    std::int32_t ExtraBossHits(std::int32_t levelIdx) const;
    std::int32_t HardWeightBonus(std::int32_t levelIdx) const;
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
    AssetRef<SceneObject> thrownObjPrefab;
    float bombBallSpawnChanceDefault = 0;
    AssetRef<SceneObject> bombBallPickup;
    AssetRef<SceneObject> machineGunPickup;
    std::int32_t machineGunBallCount = 5;
    float machineGunBallDelay = 0.1f;
    Vec2 machineGunRandMin{0, 0};
    Vec2 machineGunRandMax{0, 0};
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
    LevelGrowthDef levelGrowth;

    // The templates of all eight pools, pool after pool; a template in two pools is listed twice.
    std::vector<AssetRef<SceneObject>> GetAllSections() const;
    // Authoring aid: the diamond level list becomes a copy of the default one.
    void CopyDefault() { defautLevelWithDiamond = defaultLevels; }

    void Reflect(Reflector& r) override;
};

} // namespace sb
