/*
 * Gives the player an A/B test cohort that stays the same while this object lives. The first
 * request asks the owner's load function; an empty answer leads to a random draw, whose result
 * goes through the setter to the owner's save function. Setup must therefore come before the first
 * request.
 */
#include "src/meta/ToolkitABCohortProvider.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

#include <bit>
#include <cstdint>

namespace sb::ABTests {

namespace {
// Mixes two clocks, then folds the 64 bits into 32 by XOR. Plain truncation would lose the upper
// half, where a double keeps its sign, exponent and leading digits.
std::uint32_t ClockSeed() {
    const Clock& clock = Clock::Current();
    const std::uint64_t ticks = std::bit_cast<std::uint64_t>(clock.RealSeconds()) ^
                                static_cast<std::uint64_t>(clock.UtcUnixSeconds());
    return static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}
} // namespace

ToolkitABCohortProvider::ToolkitABCohortProvider() : random(ClockSeed()) {}

void ToolkitABCohortProvider::Setup(GetSavedCohort getSaved, SaveCohort save) {
    getSavedCohortDelegate = std::move(getSaved);
    saveCohortDelegate = std::move(save);
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
    // Known once learned, "no cohort" included: drawing again would move the player between groups.
    if (cohortKnown)
        return currentCohort;
    // Returns before `cohortKnown` is set, so a later call can still succeed once Setup has run.
    if (!getSavedCohortDelegate) {
        Log::Error("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate", this);
        return {};
    }
    cohortKnown = true;
    currentCohort = getSavedCohortDelegate();
    Log::Info(fmt::format("Saved cohort was : {}", currentCohort), this);
    if (currentCohort.empty())
        SetCurrentCohort(DrawRandomCohort(random, cohortsDef.Get()));
    return currentCohort;
}

void ToolkitABCohortProvider::SetCurrentCohort(const std::string& cohort) {
    if (!saveCohortDelegate) {
        Log::Error("Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate", this);
        return;
    }
    currentCohort = cohort;
    cohortKnown = true;
    saveCohortDelegate(cohort);
    Log::Info(fmt::format("New cohort {} set", cohort), this);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts() {
    return GetAvailableCohorts(cohortsDef.Get());
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef* def) {
    // Control comes first, so a null definition still yields one candidate.
    std::vector<std::string> out{ControlCohortName};
    if (def)
        out.insert(out.end(), def->cohorts.begin(), def->cohorts.end());
    return out;
}

std::string ToolkitABCohortProvider::DrawRandomCohort(SeededRandom& random, const ABCohortsDef* def) {
    const std::vector<std::string> candidates = GetAvailableCohorts(def);
    // The share is used as a fraction, with no division by 100. With 0.25 and cohorts A and B, the
    // running totals are 0.25 for Control, 0.5 for A and 0.75 for B: a draw of 0.3 gives A, and
    // 0.8 gives the empty string.
    const double share = def ? static_cast<double>(def->cohortPercentageChance) : 0.0;
    const double r = random.NextDouble();
    double sum = 0;
    std::string result;
    for (const std::string& candidate : candidates) {
        sum += share;
        if (r <= sum) {
            result = candidate;
            break;
        }
    }
    Log::Info(fmt::format("Draw cohort result : {}", result));
    return result;
}

void ToolkitABCohortProvider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("cohortsDef", cohortsDef);
    r.State("currentCohort", currentCohort);
}

} // namespace sb::ABTests
