#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <string>
#include <vector>

namespace sb::ABTests {

// The cohorts a locally drawn player may join: "Control" and each listed cohort get the same share.
class ABCohortsDef : public Asset {
    SB_OBJECT(ABCohortsDef, Asset)
public:
    // Share of the players given to each candidate cohort, as a fraction of 1.
    float cohortPercentageChance = 0;
    std::vector<std::string> cohorts;

    void Reflect(Reflector& r) override {
        r.Field("cohortPercentageChance", cohortPercentageChance);
        r.Field("cohorts", cohorts);
    }
};

} // namespace sb::ABTests
