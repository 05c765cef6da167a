/*
 * Checks the meta game's tuning as it loads and answers lookups in it. OnLoaded refuses data the
 * game could not work with and names the reason in error. The lookups are linear searches
 * returning the first match, or an empty result when nothing fits, so callers must test what they
 * get.
 */
#include "src/meta/MetaDef.h"

#include <set>

namespace sb {

void MetaDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("cannonSkins", cannonSkins);
    r.Field("cannonSkinsLess", cannonSkinsLess);
    r.Field("ambiancesSkins", ambiancesSkins);
    r.Field("onboardingMapButtonMinLevel", onboardingMapButtonMinLevel);
    r.Field("mapZones", mapZones);
    r.Field("onboardingChallengeButtonMinLevel", onboardingChallengeButtonMinLevel);
    r.Field("allChallenges", allChallenges);
    r.Field("challengeEventDurationSeconds", challengeEventDurationSeconds);
    r.Field("challengeTypesDef", challengeTypesDef);
    r.Field("creativeAppDef", creativeAppDef);
}

bool MetaDef::OnLoaded(std::string& error) {
    for (const SagaMapZoneDef& zone : mapZones)
        if (zone.levelCount < 1) {
            error = "every saga zone needs a levelCount of at least 1";
            return false;
        }
    if (challengeEventDurationSeconds < 1) {
        error = "challengeEventDurationSeconds must be at least 1";
        return false;
    }
    // The next event is drawn among the challenges of another type than the last one.
    std::set<ChallengeType> types;
    for (const AssetRef<ChallengeDef>& challenge : allChallenges) {
        if (!challenge) {
            error = "a challenge of allChallenges is missing";
            return false;
        }
        types.insert(challenge->type);
    }
    // An empty list is accepted, meaning no challenges at all, but a filled one with a single type
    // would leave nothing to draw after the first event.
    if (!allChallenges.empty() && types.size() < 2) {
        error = "allChallenges needs challenges of at least two types";
        return false;
    }
    return true;
}

const SagaMapZoneDef* MetaDef::GetSagaZoneOfLevel(std::int32_t levelIdx) const {
    if (levelIdx < 0 || mapZones.empty())
        return nullptr;
    // Summed in 64 bits so that many large zones cannot overflow. Zones without levels add nothing
    // here and are skipped below, which keeps both loops in agreement.
    std::int64_t total = 0;
    for (const SagaMapZoneDef& zone : mapZones)
        total += zone.levelCount > 0 ? zone.levelCount : 0;
    if (total == 0)
        return nullptr;
    // The zone sequence repeats, so only the position inside one round matters.
    std::int64_t rest = levelIdx % total;
    // With zones of 10, 20 and 5 levels the total is 35. Level 47 gives a rest of 12, which is
    // past the first zone; less its 10 levels, 2 falls in the second.
    for (const SagaMapZoneDef& zone : mapZones) {
        if (zone.levelCount <= 0)
            continue;
        if (rest < zone.levelCount)
            return &zone;
        rest -= zone.levelCount;
    }
    return nullptr;
}

const ChallengeDef* MetaDef::GetChallenge(std::string_view id) const {
    return GetChallengeRef(id).Get();
}

AssetRef<ChallengeDef> MetaDef::GetChallengeRef(std::string_view id) const {
    for (const AssetRef<ChallengeDef>& challenge : allChallenges)
        if (challenge && challenge->Name() == id)
            return challenge;
    return {};
}

const ChallengeTypeDef* MetaDef::GetChallengeTypeDef(ChallengeType type) const {
    for (const ChallengeTypeDef& def : challengeTypesDef)
        if (def.type == type)
            return &def;
    return nullptr;
}

} // namespace sb
