/*
 * Checks how a player is put into an A/B cohort: by a random draw over "Control" and the
 * definition's names, or by a provider component that loads a saved cohort and otherwise draws and
 * saves one. The draw tests call static functions with a seeded generator. The scene tests pass a
 * loader and a saver to Setup and then ask GetPlayerCohort, which calls them. Setup has to come
 * first, since without a loader the answer is empty and an error is logged. An empty string is
 * also a valid draw result, meaning no cohort.
 */
#include "src/meta/ToolkitABCohortProvider.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <map>

namespace sb::ABTests::testing {
namespace {

using ::testing::ElementsAre;

// The share is the chance of each single candidate, not of the whole list. "Control" is not passed
// in names because the provider puts it in front itself, so {"B", "C"} makes three candidates.
std::shared_ptr<ABCohortsDef> Cohorts(float share, std::vector<std::string> names) {
    auto def = std::make_shared<ABCohortsDef>();
    def->cohortPercentageChance = share;
    def->cohorts = std::move(names);
    return def;
}

TEST(ToolkitABCohortProvider, EveryCandidateGetsTheSameShareAndTheRestGetNoCohort) {
    struct Case {
        float share;
        std::map<std::string, double> expected; // cohort -> fraction of players
    };
    // Shares are used up in candidate order until they reach 1. At 0.25 the three candidates take
    // 0.75 and the other 0.25 gets no cohort; at 0.5 Control and B fill the whole range, so C is
    // never drawn.
    const Case cases[] = {
        {0.25f, {{"Control", 0.25}, {"B", 0.25}, {"C", 0.25}, {"", 0.25}}},
        {0.5f, {{"Control", 0.5}, {"B", 0.5}, {"C", 0.0}, {"", 0.0}}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const auto def = Cohorts(c.share, {"B", "C"});
        SeededRandom random(2024);
        std::map<std::string, int> counts;
        const int n = 20000;
        for (int i = 0; i < n; ++i)
            ++counts[ToolkitABCohortProvider::DrawRandomCohort(random, def.get())];
        // Over 20,000 draws the standard deviation of a fraction is at most about 0.0035, so 0.015
        // allows more than four of them. A cohort that was never drawn counts as 0, because
        // operator[] creates the missing entry.
        for (const auto& [cohort, fraction] : c.expected)
            EXPECT_NEAR(counts[cohort] / double(n), fraction, 0.015)
                << "share " << c.share << " cohort '" << cohort << "'";
        // Each draw logs a line, so one case leaves 20,000 captured messages behind.
        log.Clear();
    }
}

TEST(ToolkitABCohortProvider, TheDrawIsLogged) {
    LogCapture log;
    const auto def = Cohorts(1.0f, {"B"});
    SeededRandom random(1);
    EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(random, def.get()), "Control");
    EXPECT_THAT(log.Messages(LogLevel::INFO), ElementsAre("Draw cohort result : Control"));
}

TEST(ToolkitABCohortProvider, AvailableCohortsAreControlThenTheDefinitionsList) {
    const auto def = Cohorts(0.1f, {"B", "C"});
    EXPECT_THAT(ToolkitABCohortProvider::GetAvailableCohorts(def.get()), ElementsAre("Control", "B", "C"));
    EXPECT_THAT(ToolkitABCohortProvider::GetAvailableCohorts(nullptr), ElementsAre("Control"));
}

class ToolkitProviderInScene : public sb::testing::SceneFixture {
protected:
    ToolkitProviderInScene() {
        provider = scene->CreateObject("Cohorts")->AddComponent<ToolkitABCohortProvider>();
        provider->cohortsDef = AssetRef<ABCohortsDef>(Cohorts(1.0f, {"B"}), "defs/ab_cohorts");
    }
    ToolkitABCohortProvider* provider = nullptr;
    // Filled by the saver delegates in call order, so comparing it shows both what was saved and
    // how often.
    std::vector<std::string> saved;
};

TEST_F(ToolkitProviderInScene, WithoutSetupThereIsNoCohortAndAnError) {
    EXPECT_EQ(provider->GetPlayerCohort(), "");
    EXPECT_THAT(
        log.Messages(LogLevel::ERROR),
        ElementsAre("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate"));
}

TEST_F(ToolkitProviderInScene, ASavedCohortIsLoadedOnceAndKept) {
    int loads = 0;
    provider->Setup(
        [&] {
            ++loads;
            return std::string("B");
        },
        [&](const std::string& c) { saved.push_back(c); });
    EXPECT_EQ(provider->GetPlayerCohort(), "B");
    EXPECT_EQ(provider->GetPlayerCohort(), "B");
    // The second call is answered from memory, and a cohort that came from the loader is not
    // written back.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(saved.empty());
    EXPECT_THAT(log.Messages(LogLevel::INFO), ElementsAre("Saved cohort was : B"));
}

TEST_F(ToolkitProviderInScene, WithNothingSavedACohortIsDrawnAndSaved) {
    provider->Setup([] { return std::string(); }, [&](const std::string& c) { saved.push_back(c); });
    EXPECT_EQ(provider->GetPlayerCohort(), "Control"); // a share of 1: the first candidate
    EXPECT_THAT(saved, ElementsAre("Control"));
    EXPECT_THAT(log.Messages(LogLevel::INFO),
                ElementsAre("Saved cohort was : ", "Draw cohort result : Control", "New cohort Control set"));
}

// An empty cohort must be remembered as an answer. If the provider took an empty string for "not
// known yet", the three calls below would load, draw and save three times.
TEST_F(ToolkitProviderInScene, NoCohortIsLearnedOnceLikeAnyOther) {
    int loads = 0;
    provider->cohortsDef =
        AssetRef<ABCohortsDef>(Cohorts(0.0f, {"B"}), "defs/ab_cohorts"); // every draw: none
    provider->Setup(
        [&] {
            ++loads;
            return std::string();
        },
        [&](const std::string& c) { saved.push_back(c); });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(provider->GetPlayerCohort(), "");
    EXPECT_EQ(loads, 1);
    EXPECT_THAT(saved, ElementsAre(""));
    EXPECT_EQ(log.Count(LogLevel::INFO), 3u) << "one load, one draw, one set";
}

TEST_F(ToolkitProviderInScene, TheGeneratorIsSeededFromTheInjectedClock) {
    ManualClock fixed;
    Clock::SetCurrent(&fixed);
    auto draw = [&] {
        ToolkitABCohortProvider* p = scene->CreateObject("Other")->AddComponent<ToolkitABCohortProvider>();
        p->cohortsDef = AssetRef<ABCohortsDef>(Cohorts(0.25f, {"B", "C"}), "defs/ab_cohorts");
        std::string drawn;
        // The comma marks each save, so a saved empty cohort gives "," and differs from no save at
        // all.
        p->Setup([] { return std::string(); }, [&](const std::string& c) { drawn += c + ","; });
        p->GetPlayerCohort();
        return drawn;
    };
    // Four outcomes: eight equal draws from clock-dependent seeds would be a 1-in-16,384 fluke.
    const std::string first = draw();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(draw(), first) << "the same time, the same draw";
    // The clock is a local of this test, so it must stop being the current one before it goes out
    // of scope.
    Clock::SetCurrent(nullptr);
}

TEST_F(ToolkitProviderInScene, WithoutASaverTheCohortIsNotSet) {
    provider->Setup([] { return std::string(); }, nullptr);
    EXPECT_EQ(provider->GetPlayerCohort(), "");
    EXPECT_TRUE(log.Contains(
        LogLevel::ERROR, "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate"));
    // Setting a cohort directly needs the saver too, which gives the second error.
    provider->SetCurrentCohort("B");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2u);
}

} // namespace
} // namespace sb::ABTests::testing
