/*
 * Works out how much harder a level gets as its index grows, gathers the pooled section templates
 * into one list and binds the tuning fields to their names. The growth formulas only read the
 * authored values and the level index, so they can be called in any order. The section count grows
 * with the distance past the last level record, while the others grow with Steps, which stays 0 up
 * to fromLevel. A rate of zero switches off the growth it drives.
 */
#include "src/core/CoreDef.h"

#include <algorithm>
#include <cmath>

namespace sb {

// With 10 sections in record 9 and one more every 5 levels, index 13 still has 10, index 14 has 11
// and index 20 has 12.
std::int32_t LevelGrowthDef::SectionCount(std::int32_t recordCount, std::int32_t levelIdx,
                                          std::int32_t lastRecordIdx) const {
    if (levelsPerSection <= 0 || levelIdx <= lastRecordIdx)
        return recordCount;
    const std::int64_t grown = static_cast<std::int64_t>(recordCount) +
                               (static_cast<std::int64_t>(levelIdx) - lastRecordIdx) / levelsPerSection;
    // The cap never cuts an authored count: a record of 12 under a cap of 10 stays at 12.
    const std::int64_t cap = maxSectionCount > 0 ? std::max(maxSectionCount, recordCount) : grown;
    return static_cast<std::int32_t>(std::min(grown, cap));
}

// 10 balls losing 0.05 per step keep a share of 0.8 after 4 steps, which gives 8. The small amount
// subtracted before rounding up keeps float noise such as 8.00001 from becoming 9.
std::int32_t LevelGrowthDef::BallCount(std::int32_t authored, std::int32_t levelIdx) const {
    if (authored <= 0)
        return authored;
    // The lower bound is held to 1 because std::clamp is undefined when its bounds cross.
    const float share = std::clamp(1 - ballShareLostPerLevel * static_cast<float>(Steps(levelIdx)),
                                   std::min(minBallShare, 1.0f), 1.0f);
    // Rounded up, and never below one ball.
    return std::max<std::int32_t>(
        1, static_cast<std::int32_t>(std::ceil(static_cast<float>(authored) * share - 1e-4f)));
}

// A gain of 0.02 over 10 steps gives a pace of 1.2, or 1.15 if the maximum gain is 0.15.
float LevelGrowthDef::MotionPace(std::int32_t levelIdx) const {
    return 1 + std::clamp(motionGainPerLevel * static_cast<float>(Steps(levelIdx)), 0.0f,
                          std::max(0.0f, maxMotionGain));
}

// Whole hits only: 7 steps at 3 per hit give 2.
std::int32_t LevelGrowthDef::ExtraBossHits(std::int32_t levelIdx) const {
    if (levelsPerBossHit <= 0)
        return 0;
    return std::clamp(Steps(levelIdx) / levelsPerBossHit, 0, std::max(0, maxBossExtraHits));
}

// Multiplied in 64 bits and narrowed only after the clamp, so a large index cannot overflow. A
// negative rate gives 0.
std::int32_t LevelGrowthDef::HardWeightBonus(std::int32_t levelIdx) const {
    const std::int64_t bonus = static_cast<std::int64_t>(hardWeightPerLevel) * Steps(levelIdx);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bonus, 0, std::max(0, maxHardWeight)));
}

// Covers the pools only; templates forced by level records are not included. A new pool has to be
// added to this list by hand.
std::vector<AssetRef<SceneObject>> CoreDef::GetAllSections() const {
    std::vector<AssetRef<SceneObject>> all;
    for (const auto* pool :
         {&basicSections, &bossSections, &bigBossSections, &bonus_Tinf_BInf_Sections, &bonus_Tinf_Sections,
          &bonus_BInf_Sections, &bonus_Chest_Sections, &bonus_Diamond_Sections})
        for (const SectionPoolElem& e : *pool)
            all.push_back(e.element);
    return all;
}

// A field without a line here is never seen by the reflector.
void CoreDef::Reflect(Reflector& r) {
    r.Field("bonusEveryXLevel", bonusEveryXLevel);
    r.Field("bigBossEveryXLevel", bigBossEveryXLevel);
    r.Field("lastBallDelay", lastBallDelay);
    r.Field("delayPreSection", delayPreSection);
    r.Field("delayPostSection", delayPostSection);
    r.Field("delayPostLevel", delayPostLevel);
    r.Field("delayPostBoss", delayPostBoss);
    r.Field("thrownObjPrefab", thrownObjPrefab);
    r.Field("bombBallSpawnChanceDefault", bombBallSpawnChanceDefault);
    r.Field("bombBallPickup", bombBallPickup);
    r.Field("machineGunPickup", machineGunPickup);
    r.Field("machineGunBallCount", machineGunBallCount);
    r.Field("machineGunBallDelay", machineGunBallDelay);
    r.Field("machineGunRandMin", machineGunRandMin);
    r.Field("machineGunRandMax", machineGunRandMax);
    r.Field("fireModeDefault", fireModeDefault);
    r.Field("fireModeHarder", fireModeHarder);
    r.Field("throwSpeed", throwSpeed);
    r.Field("ballDeltaRot", ballDeltaRot);
    r.Field("extraBallDeltaRot", extraBallDeltaRot);
    r.Field("targetsMassModifier", targetsMassModifier);
    r.Field("groupEntryDuration", groupEntryDuration);
    r.Field("continueBallCount", continueBallCount);
    r.Field("continueDuration", continueDuration);
    r.Field("targetScore", targetScore);
    r.Field("pickupScoreLevelMul", pickupScoreLevelMul);
    r.Field("pickupScoreBase", pickupScoreBase);
    r.Field("extraBallScoreLevelMul", extraBallScoreLevelMul);
    r.Field("currencyPrefab", currencyPrefab);
    r.Field("winLevelCurrenciesCount", winLevelCurrenciesCount);
    r.Field("winEventCurrenciesCount", winEventCurrenciesCount);
    r.Field("defaultLevels", defaultLevels);
    r.Field("newFirstLevels", newFirstLevels);
    r.Field("defautLevelWithDiamond", defautLevelWithDiamond);
    r.Field("basicSections", basicSections);
    r.Field("bossSections", bossSections);
    r.Field("bigBossSections", bigBossSections);
    r.Field("bonus_Tinf_BInf_Sections", bonus_Tinf_BInf_Sections);
    r.Field("bonus_Tinf_Sections", bonus_Tinf_Sections);
    r.Field("bonus_BInf_Sections", bonus_BInf_Sections);
    r.Field("bonus_Chest_Sections", bonus_Chest_Sections);
    r.Field("bonus_Diamond_Sections", bonus_Diamond_Sections);
    r.Field("levelGrowth", levelGrowth);
}

} // namespace sb
