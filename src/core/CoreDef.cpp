/*
 * Gives the core tuning asset its list of reflected fields and a flat view of its section pools.
 * Reflect hands each field to the Reflector under a fixed name, and GetAllSections reads the pool
 * vectors without changing them. The two functions list the pools separately, so a new pool has to
 * be added to both.
 */
#include "src/core/CoreDef.h"

namespace sb {

// Builds a new vector on each call, so a caller may change the result without touching the pools.
// Weights are left out, and empty pools add nothing.
std::vector<AssetRef<SceneObject>> CoreDef::GetAllSections() const {
    std::vector<AssetRef<SceneObject>> all;
    // The list holds pointers, so the pools are walked in place and not copied. Its order sets the
    // order of the result.
    for (const auto* pool :
         {&basicSections, &bossSections, &bigBossSections, &bonus_Tinf_BInf_Sections, &bonus_Tinf_Sections,
          &bonus_BInf_Sections, &bonus_Chest_Sections, &bonus_Diamond_Sections})
        for (const SectionPoolElem& e : *pool)
            all.push_back(e.element);
    return all;
}

// The strings are independent of the C++ member names: renaming a member does not change the name
// the Reflector sees. Spellings such as machingGunBallDelay and defautLevelWithDiamond are part of
// those names.
void CoreDef::Reflect(Reflector& r) {
    r.Field("bonusEveryXLevel", bonusEveryXLevel);
    r.Field("bigBossEveryXLevel", bigBossEveryXLevel);
    r.Field("lastBallDelay", lastBallDelay);
    r.Field("delayPreSection", delayPreSection);
    r.Field("delayPostSection", delayPostSection);
    r.Field("delayPostLevel", delayPostLevel);
    r.Field("delayPostBoss", delayPostBoss);
    r.Field("throwedObjPrefab", throwedObjPrefab);
    r.Field("bombBallSpawnChanceDefault", bombBallSpawnChanceDefault);
    r.Field("bombBallPickup", bombBallPickup);
    r.Field("machineGunPickup", machineGunPickup);
    r.Field("machineGunBallCount", machineGunBallCount);
    r.Field("machingGunBallDelay", machingGunBallDelay);
    r.Field("machingGunRandMin", machingGunRandMin);
    r.Field("machingGunRandMax", machingGunRandMax);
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
}

} // namespace sb
