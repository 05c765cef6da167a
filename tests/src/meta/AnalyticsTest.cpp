/*
 * Drives runs through the app and core controllers and compares the ids the analytics controller
 * sends with a literal list, in order. A recording sink is provided as the scene's analytics
 * service and collects them. Tests that change flags, challenges or skins do so before Activate,
 * which initializes the sink.
 */
#include "src/meta/AnalyticsController.h"
#include "src/meta/AnalyticsSink.h"
#include "src/services/ABFeatures.h"
#include "src/services/SceneService.h"
#include "tests/support/AppFixture.h"

#include <gmock/gmock.h>

namespace sb {
namespace {

using ::testing::ElementsAre;

class RecordingSink final : public AnalyticsSink {
public:
    void Initialize() override { ++initialized; }
    // The value is dropped; only the ids and their order are kept.
    void DesignEvent(const std::string& id, std::optional<double>) override { ids.push_back(id); }
    std::vector<std::string> ids;
    int initialized = 0;
};

class AnalyticsTest : public testing::AppTest {
protected:
    AnalyticsTest() {
        SceneService<AnalyticsSink>::Provide(*scene, &sink);
        analytics = controllers->AddComponent<AnalyticsController>();
        analytics->app = Ref<AppController>(app);
        auto skin = std::make_shared<CannonSkinDef>();
        skin->SetName("canon_wood");
        meta->cannonSkins = {AssetRef<CannonSkinDef>(skin, "defs/skins/canon_wood")};
        UseLevel(0, std::vector<testing::SectionSpec>(3));
    }

    RecordingSink sink;
    AnalyticsController* analytics = nullptr;
};

// The level is raised before the win is reported: a run started as Level:0 ends as Level:1:Won,
// and LevelUp:1 arrives before the last section's success.
TEST_F(AnalyticsTest, AWonFirstRunSendsItsIdsInOrder) {
    Activate();
    EXPECT_EQ(sink.initialized, 1);
    WinRun();
    EXPECT_THAT(sink.ids, ElementsAre("SectionStarted:s0", "Level:0:Started", "CanonSkinStartGame:canon_wood",
                                      "SectionSucceed:s0", "SectionStarted:s1", "SectionSucceed:s1",
                                      "SectionStarted:s2", "LevelUp:1", "SectionSucceed:s2", "Level:1:Won"));
}

TEST_F(AnalyticsTest, ASecondChanceAndALossNameTheSectionAndItsIndex) {
    Activate();
    app->Go();
    // Clears s0 and s1. The extra 0.05 and 0.2 seconds carry the steps past the section delays,
    // and the wait after the loop starts s2, the section with index 2.
    for (int i = 0; i < 2; ++i) {
        StepSeconds(def->delayPreSection + 0.05);
        ClearSection();
        StepSeconds(def->delayPostSection + 0.2);
    }
    StepSeconds(def->delayPreSection + 0.05);
    sink.ids.clear();
    core->GameOver();
    // Continue resumes the same section, so no second SectionStarted appears, and the next
    // GameOver sends the whole set of failure ids again.
    core->Continue();
    core->GameOver();
    EXPECT_THAT(sink.ids, ElementsAre("SectionFailed:s2", "SectionFailedIndex:2", "Level:0:Failed",
                                      "SectionContinued:s2", "SectionContinuedIndex:2", "SectionFailed:s2",
                                      "SectionFailedIndex:2", "Level:0:Failed"));
}

TEST_F(AnalyticsTest, ChallengeRunsNameTheChallengeAndKeepTheLevel) {
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    for (auto [name, type] :
         {std::pair{"sniper_1", ChallengeType::SNIPER}, {"gun_1", ChallengeType::MACHINE_GUN}}) {
        auto challenge = std::make_shared<ChallengeDef>();
        challenge->SetName(name);
        challenge->type = type;
        challenge->sections = {MakeSection(std::string("templates/test/") + name, {})};
        meta->allChallenges.emplace_back(challenge, name);
    }
    Activate();
    ASSERT_TRUE(app->TryStartCurrentEvent());
    // The expected ids are built from what the core has picked, so the test does not depend on
    // which of the two challenges comes up.
    const std::string name = core->CurrentChallenge()->Name();
    const std::string section = core->CurrentSection()->Owner().Name();
    StepSeconds(def->delayPreSection + 0.05);
    ClearSection();
    StepSeconds(def->delayPostSection + 0.2);
    // A won challenge leaves the player level alone, so the win is reported as Level:0:Won and no
    // LevelUp is sent.
    EXPECT_THAT(sink.ids, ElementsAre("SectionStarted:" + section, "Challenge:" + name + ":Started",
                                      "CanonSkinStartGame:canon_wood", "SectionSucceed:" + section,
                                      "Level:0:Won", "Challenge:" + name + ":Completed"));
    sink.ids.clear();
    app->Restart();
    StepSeconds(def->delayPreSection + 0.05);
    core->GameOver();
    EXPECT_EQ(sink.ids.back(), "Challenge:" + name + ":Failed");
}

TEST_F(AnalyticsTest, ResetAndSkinSelectionSendTheirIds) {
    Activate();
    app->SetCannonSkin(meta->cannonSkins[0]);
    // A reset is reported as a level change to 0.
    app->ResetData();
    EXPECT_THAT(sink.ids, ElementsAre("CanonSkinSelect:canon_wood", "LevelUp:0"));
}

TEST_F(AnalyticsTest, AFailureStopsOnlyItsOwnBlock) {
    meta->cannonSkins.clear(); // no cannon skin: the skin id cannot be built
    Activate();
    app->Go();
    // The ids sent before the skin lookup fails still arrive; only CanonSkinStartGame is missing.
    EXPECT_THAT(sink.ids, ElementsAre("SectionStarted:s0", "Level:0:Started"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Analytics run start not sent: no current cannon skin"));
}

} // namespace
} // namespace sb
