#pragma once

#include "src/services/IABCohortProvider.h"

namespace sb {

// The game's cohort provider: the cohort is whatever the publisher SDK assigns to the player.
class PublisherSdkABCohortProvider : public ABTests::IABCohortProvider {
    SB_OBJECT(PublisherSdkABCohortProvider, ABTests::IABCohortProvider)
public:
    // Empty when no SDK is installed.
    std::string GetPlayerCohort() override;
    // The SDK does not tell which cohorts exist.
    std::vector<std::string> GetAvailableCohorts() override { return {}; }
};

} // namespace sb
