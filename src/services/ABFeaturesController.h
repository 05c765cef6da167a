#pragma once

#include "engine/base/Reflect.h"
#include "engine/scene/UniqueInstance.h"
#include "src/services/ABFeaturesDef.h"
#include "src/services/IABCohortProvider.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sb::ABTests {

// Answers whether a feature is on for this player, from the player's cohort and the feature
// definition, and keeps each answer until the cache is cleared (a cohort change).
class ABFeaturesController : public UniqueInstance<ABFeaturesController> {
    SB_OBJECT(ABFeaturesController, UniqueInstance<ABFeaturesController>)
public:
    Ref<IABCohortProvider> cohortProvider;
    AssetRef<ABFeaturesDef> def;

    bool IsFeatureActive(std::string_view id, bool useCache = true);
    void ClearCache() { features.clear(); }
    // Whether the player's cohort is exactly `value`. A player without a cohort is in none.
    bool CohortIs(std::string_view value);

    // Asks the single instance; off when there is none.
    static bool IsActive(std::string_view id);

    void Reflect(Reflector& r) override;

private:
    bool Compute(std::string_view id);

    std::map<std::string, bool, std::less<>> features;
};

} // namespace sb::ABTests
