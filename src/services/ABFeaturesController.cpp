/*
 * Works out whether a feature is on from its default and the player's cohort, and remembers the
 * answer per id, unknown ids included.
 */
#include "src/services/ABFeaturesController.h"

namespace sb::ABTests {

bool ABFeaturesController::IsFeatureActive(std::string_view id, bool useCache) {
    // This path neither reads nor updates the cache, so a later cached call can still give an
    // older answer.
    if (!useCache)
        return Compute(id);
    if (auto it = features.find(id); it != features.end())
        return it->second;
    const bool on = Compute(id);
    features.emplace(std::string(id), on);
    return on;
}

bool ABFeaturesController::Compute(std::string_view id) {
    const ABFeature* feature = def ? def->Find(id) : nullptr;
    if (!feature)
        return false;
    bool on = feature->defaultOn;
    // No early exit: if a cohort is listed as on and later as off, the result is off.
    for (const ABCohortDef& modifier : feature->modifierCohort)
        if (CohortIs(modifier.cohort))
            on = modifier.onModifier;
    return on;
}

bool ABFeaturesController::CohortIs(std::string_view value) {
    if (!cohortProvider)
        return false;
    const std::string cohort = cohortProvider->GetPlayerCohort();
    return !cohort.empty() && cohort == value;
}

bool ABFeaturesController::IsActive(std::string_view id) {
    ABFeaturesController* controller = Instance();
    return controller && controller->IsFeatureActive(id, true);
}

void ABFeaturesController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("cohortProvider", cohortProvider);
    r.Field("def", def);
}

} // namespace sb::ABTests
