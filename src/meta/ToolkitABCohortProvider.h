#pragma once

#include "src/meta/ABCohortsDef.h"
#include "src/services/IABCohortProvider.h"
#include "src/toolkit/random/SeededRandom.h"

#include <functional>
#include <string>
#include <vector>

namespace sb::ABTests {

// Draws the player's cohort locally, with equal shares, and keeps it through load and save
// functions given by its owner.
class ToolkitABCohortProvider : public IABCohortProvider {
    SB_OBJECT(ToolkitABCohortProvider, IABCohortProvider)
public:
    static constexpr const char* ControlCohortName = "Control";

    using GetSavedCohort = std::function<std::string()>;
    using SaveCohort = std::function<void(const std::string&)>;

    AssetRef<ABCohortsDef> cohortsDef;

    ToolkitABCohortProvider();

    void Setup(GetSavedCohort getSavedCohortDelegate, SaveCohort saveCohortDelegate);
    std::string GetPlayerCohort() override;
    void SetCurrentCohort(const std::string& cohort);
    std::vector<std::string> GetAvailableCohorts() override;

    // "Control" followed by the definition's cohorts.
    static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef* def);
    // Each candidate takes the share `cohortPercentageChance` in turn; a draw above their total gets no
    // cohort.
    static std::string DrawRandomCohort(SeededRandom& random, const ABCohortsDef* def);

    void Reflect(Reflector& r) override;

private:
    GetSavedCohort getSavedCohortDelegate;
    SaveCohort saveCohortDelegate;
    std::string currentCohort; // empty until known, and when the player has no cohort
    bool cohortKnown = false;
    SeededRandom random;
};

} // namespace sb::ABTests
