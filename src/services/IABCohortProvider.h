#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace sb::ABTests {

// Where the player's cohort comes from (the publisher SDK, or a local draw).
class IABCohortProvider : public Component {
    SB_OBJECT(IABCohortProvider, Component)
public:
    // The player's cohort; empty when the player has none.
    virtual std::string GetPlayerCohort() = 0;
    virtual std::vector<std::string> GetAvailableCohorts() = 0;
};

} // namespace sb::ABTests
