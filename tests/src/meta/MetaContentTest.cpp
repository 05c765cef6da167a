#include "engine/assets/ContentDatabase.h"
#include "src/meta/ABCohortsDef.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/meta/MetaTypes.h"
#include "src/meta/PublisherSdkABCohortProvider.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/SceneService.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace sb {
namespace {

class MetaContent : public testing::SceneFixture {
protected:
    MetaContent() : content(SB_CONTENT_DIR) {
        RegisterMetaTypes();
        features = content.Load<ABTests::ABFeaturesDef>("defs/ab_features");
        cohorts = content.Load<ABTests::ABCohortsDef>("defs/ab_cohorts");
    }

    // The flags a player of `cohort` sees, read through the game's own provider and SDK.
    std::map<std::string, bool> FlagsFor(const std::string& cohort) {
        LocalPublisherSdkSettings settings;
        settings.cohort = cohort;
        LocalPublisherSdk sdk(settings);
        SceneService<PublisherSdk>::Provide(*scene, &sdk);
        SceneObject* object = scene->CreateObject("Features");
        object->SetActive(false);
        auto* provider = object->AddComponent<PublisherSdkABCohortProvider>();
        auto* controller = object->AddComponent<ABTests::ABFeaturesController>();
        controller->cohortProvider = Ref<ABTests::IABCohortProvider>(provider);
        controller->def = AssetRef<ABTests::ABFeaturesDef>(features, "defs/ab_features");
        object->SetActive(true);
        std::map<std::string, bool> flags;
        for (std::string_view id : ABFeatures::All)
            flags[std::string(id)] = controller->IsFeatureActive(id, true);
        scene->DestroyImmediate(object);
        SceneService<PublisherSdk>::Provide(*scene, nullptr);
        return flags;
    }

    ContentDatabase content;
    std::shared_ptr<ABTests::ABFeaturesDef> features;
    std::shared_ptr<ABTests::ABCohortsDef> cohorts;
};

TEST_F(MetaContent, TheFeatureDefinitionListsEveryIdOnceInDeclarationOrder) {
    ASSERT_NE(features, nullptr);
    std::vector<std::string_view> ids;
    for (const auto& f : features->features)
        ids.push_back(f.id);
    EXPECT_THAT(ids, ::testing::ElementsAreArray(ABFeatures::All));
}

TEST_F(MetaContent, WithoutACohortThePlayerGetsTheCompleteGame) {
    ASSERT_NE(features, nullptr);
    const std::set<std::string> on = {"Fire_Mode_Button",  "Extra_Balls",    "Bonus",    "Currencies",
                                      "Currencies_Double", "Skins_Purchase", "Saga_Map", "Challenges_Events",
                                      "Onboarding",        "Skip_Section_RV"};
    // An id missing from the set must be off, so a new flag that is on by default has to be added
    // to it.
    for (const auto& [id, active] : FlagsFor(""))
        EXPECT_EQ(active, on.count(id) == 1) << id;
}

TEST_F(MetaContent, EveryFlagIsSwitchedByADeclaredCohort) {
    ASSERT_NE(features, nullptr);
    ASSERT_NE(cohorts, nullptr);
    // A flag counts as switched when at least one declared cohort gives it another value than the
    // empty cohort does, in either direction.
    const auto defaults = FlagsFor("");
    std::set<std::string> switched;
    for (const std::string& cohort : cohorts->cohorts)
        for (const auto& [id, active] : FlagsFor(cohort))
            if (active != defaults.at(id))
                switched.insert(id);
    for (std::string_view id : ABFeatures::All)
        EXPECT_EQ(switched.count(std::string(id)), 1u) << id << " is never switched";
    // Every cohort named by an override can be drawn.
    const std::set<std::string> declared(cohorts->cohorts.begin(), cohorts->cohorts.end());
    for (const auto& f : features->features)
        for (const auto& m : f.modifierCohort)
            EXPECT_EQ(declared.count(m.cohort), 1u) << m.cohort;
}

TEST_F(MetaContent, TheLocalCohortSharesCoverEveryPlayer) {
    ASSERT_NE(cohorts, nullptr);
    // The declared cohorts and one further share of equal size must add up to 1. With four cohorts
    // the chance has to be 0.2, since 0.2 * 5 = 1.
    EXPECT_NEAR(cohorts->cohortPercentageChance * (cohorts->cohorts.size() + 1), 1.0, 1e-6);
}

TEST_F(MetaContent, TheLocalSdkSettingsLoadAndTheCommandLineWins) {
    LocalPublisherSdkOverrides overrides;
    overrides.rewardedVideoAvailable = false;
    overrides.cohort = "lean";
    auto sdk = LocalPublisherSdk::Create(content, overrides);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    EXPECT_FALSE(sdk->Settings().rewardedVideoAvailable);
    EXPECT_EQ(sdk->Settings().cohort, "lean");
    // This value is not among the overrides set above, so it shows that overriding some settings
    // leaves the others usable.
    EXPECT_GT(sdk->Settings().interstitialMinInterval, 0.0f);
}

} // namespace
} // namespace sb
