/*
 * Checks how ABFeaturesController decides whether a feature is on, by giving it a definition and a
 * player cohort that the tests control. A question starts from the feature's default, lets
 * modifiers for the player's cohort replace it, and may keep the answer in a cache.
 * IsFeatureActive's second argument chooses whether that cache may answer, so tests that change
 * the definition or the cohort either pass false or call ClearCache first when they want a fresh
 * answer. The last test pins the list of feature ids.
 */
#include "src/services/ABFeaturesController.h"
#include "src/services/ABFeatures.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

namespace sb::ABTests::testing {
namespace {

// A provider whose cohort the test sets, counting how often it is asked.
class FixedCohortProvider : public IABCohortProvider {
    SB_OBJECT(FixedCohortProvider, IABCohortProvider)
public:
    std::string cohort;
    // Compared before and after a question to tell a cached answer from a fresh one, which the
    // returned value alone could not always show.
    int questions = 0;
    std::string GetPlayerCohort() override {
        ++questions;
        return cohort;
    }
    std::vector<std::string> GetAvailableCohorts() override { return {cohort}; }
};

class ABFeaturesControllerTest : public sb::testing::SceneFixture {
protected:
    // The provider and the controller sit on one object, so destroying that object removes both.
    // The definition is built in memory, and the fixture keeps its own pointer to it: features
    // added later are seen by the controller without setting def again.
    ABFeaturesControllerTest() {
        def = std::make_shared<ABFeaturesDef>();
        SceneObject* object = scene->CreateObject("Features");
        provider = object->AddComponent<FixedCohortProvider>();
        controller = object->AddComponent<ABFeaturesController>();
        controller->cohortProvider = Ref<IABCohortProvider>(provider);
        controller->def = AssetRef<ABFeaturesDef>(def, "defs/ab_features");
    }

    // Appends without looking for an existing id, so a test that redefines a feature clears the
    // list first.
    void AddFeature(std::string id, bool defaultOn, std::vector<ABCohortDef> modifiers = {}) {
        def->features.push_back({std::move(id), defaultOn, std::move(modifiers)});
    }

    std::shared_ptr<ABFeaturesDef> def;
    FixedCohortProvider* provider = nullptr;
    ABFeaturesController* controller = nullptr;
};

// Modifiers are applied in list order and each match overwrites the result so far. With default
// false, {A, true} then {A, false} and cohort A, the answer goes false, true, false. A cohort that
// matches none of them leaves the default.
TEST_F(ABFeaturesControllerTest, TheLastMatchingModifierDecides) {
    struct Case {
        bool defaultOn;
        std::vector<ABCohortDef> modifiers;
        std::string cohort;
        bool expected;
    };
    const Case cases[] = {
        {false, {{"A", true}, {"A", false}}, "A", false},
        {false, {{"A", false}, {"A", true}}, "A", true},
        {true, {{"A", false}, {"B", true}}, "A", false},
        {true, {{"A", false}, {"B", true}}, "B", true},
        {false, {{"A", true}}, "C", false},
        {true, {{"A", false}}, "C", true},
        {false, {}, "A", false},
        {false, {{"a", true}}, "A", false}, // exact names
    };
    for (const Case& c : cases) {
        def->features.clear();
        AddFeature("Feature", c.defaultOn, c.modifiers);
        provider->cohort = c.cohort;
        // The cases reuse one feature id, so without this each would get the first case's answer.
        controller->ClearCache();
        EXPECT_EQ(controller->IsFeatureActive("Feature", true), c.expected) << "cohort " << c.cohort;
    }
}

// An off answer for an unknown id is cached like any other. Adding the feature afterwards changes
// only questions that bypass the cache, until it is cleared.
TEST_F(ABFeaturesControllerTest, AnIdAbsentFromTheDefinitionIsOffAndStaysOffUntilTheCacheIsCleared) {
    EXPECT_FALSE(controller->IsFeatureActive("Missing", true));
    AddFeature("Missing", true);
    EXPECT_FALSE(controller->IsFeatureActive("Missing", true));
    EXPECT_TRUE(controller->IsFeatureActive("Missing", false));
    controller->ClearCache();
    EXPECT_TRUE(controller->IsFeatureActive("Missing", true));
}

TEST_F(ABFeaturesControllerTest, AnswersAreKeptUntilACohortChangeClearsThem) {
    AddFeature("Feature", false, {{"B", true}});
    provider->cohort = "A";
    EXPECT_FALSE(controller->IsFeatureActive("Feature", true));
    // Taken after the first question, which may consult the provider; what matters is that the
    // next one does not.
    const int asked = provider->questions;
    provider->cohort = "B";
    EXPECT_FALSE(controller->IsFeatureActive("Feature", true));
    EXPECT_EQ(provider->questions, asked); // answered from the cache
    // Bypassing the cache sees cohort B at once, while the cached question above still gave A's
    // answer.
    EXPECT_TRUE(controller->IsFeatureActive("Feature", false));
    controller->ClearCache();
    EXPECT_TRUE(controller->IsFeatureActive("Feature", true));
}

// Equal text is not enough for a match when the player has no cohort: the modifier is passed over,
// the default stands, and CohortIs answers false as well.
TEST_F(ABFeaturesControllerTest, APlayerWithoutACohortMatchesNoOverride) {
    AddFeature("Feature", true, {{"", false}});
    provider->cohort = "";
    EXPECT_TRUE(controller->IsFeatureActive("Feature", true));
    EXPECT_FALSE(controller->CohortIs(""));
}

TEST_F(ABFeaturesControllerTest, WithoutProviderOrDefinitionTheDefaultsOrOffAnswer) {
    AddFeature("Feature", true, {{"A", false}});
    // With nobody to ask for a cohort, the modifier for A cannot apply and the default, on, is the
    // answer.
    controller->cohortProvider.Reset();
    EXPECT_TRUE(controller->IsFeatureActive("Feature", false));
    controller->def = {};
    // Asked without the cache, so the on answer just given cannot hide the lost definition.
    EXPECT_FALSE(controller->IsFeatureActive("Feature", false));
}

TEST_F(ABFeaturesControllerTest, TheStaticQuestionGoesToTheSingleInstance) {
    AddFeature("Feature", true);
    EXPECT_EQ(ABFeaturesController::Instance(), controller);
    EXPECT_TRUE(ABFeaturesController::IsActive("Feature"));
    scene->Destroy(&controller->Owner());
    // Once the object is gone the static question must answer off, although the feature is on by
    // default, and not reach for the old instance.
    Step();
    EXPECT_FALSE(ABFeaturesController::IsActive("Feature"));
}

// ElementsAre checks the spelling, the order and the number of ids, so adding, renaming or moving
// one means changing this list too.
TEST(ABFeatures, TheTwentyNineIdsInDeclarationOrder) {
    EXPECT_THAT(
        ABFeatures::All,
        ::testing::ElementsAre("Fire_Mode_Button", "Fire_Mode_No_Reset", "Fire_Mode_Harder", "Extra_Balls",
                               "Level_Done_To_Main", "Bonus", "Bonus_Tinf", "Bonus_Binf",
                               "FireballSlowChance_100_Boss", "MachineGunChance_100_Boss", "Canon_Right",
                               "Currencies", "Currencies_Double", "Skins_Purchase", "Less_Skins",
                               "Replay_Same_Levels", "Saga_Map", "Saga_Map_ComeBack_Env_Change",
                               "Saga_Map_ComeBack_Always", "Challenges_Events", "Events_Later", "Onboarding",
                               "New_First_Levels", "Fire_Tuto_On_Boss", "Interstitial_At_Launch",
                               "Skip_Section_RV", "Skip_Level_RV", "Bonus_Diamond", "Ads_After_Sections"));
}

} // namespace
} // namespace sb::ABTests::testing
