#include "engine/assets/ContentDatabase.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "src/game/GameTypes.h"
#include "src/meta/AchievementsDef.h"
#include "src/meta/AppController.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/meta/MetaDef.h"
#include "src/meta/SocialPlatformConf.h"
#include "src/persistence/PersistentDataUtils.h"
#include "src/persistence/SavedDataController.h"
#include "src/services/SceneService.h"
#include "src/toolkit/localization/LocaleDef.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace sb {
namespace {

class MetaGameContent : public testing::SceneFixture {
protected:
    MetaGameContent() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
    }

    ContentDatabase content;
};

TEST_F(MetaGameContent, SkinsAchievementsAndZonesHoldTogether) {
    auto meta = content.Load<MetaDef>("defs/meta");
    auto achievements = content.Load<AchievementsDef>("defs/achievements");
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(achievements, nullptr);
    EXPECT_GE(meta->cannonSkins.size(), 10u);
    EXPECT_GE(meta->ambiancesSkins.size(), 4u);
    EXPECT_FALSE(meta->cannonSkinsLess.empty());
    EXPECT_GE(achievements->achievements.size(), 20u);

    std::set<std::string> ids, platformIds, kinds;
    for (const AchievementDef& a : achievements->achievements) {
        ids.insert(a.id);
        EXPECT_FALSE(a.platformId.empty()) << a.id;
        EXPECT_TRUE(platformIds.insert(a.platformId).second) << a.platformId;
        kinds.insert(*EnumInfoOf<AchievementType>().NameOf(static_cast<std::int64_t>(a.conditionType)));
    }
    EXPECT_EQ(kinds.size(), EnumInfoOf<AchievementType>().values.size()) << "every counter has achievements";

    std::vector<const SkinBase*> skins;
    for (const auto& s : meta->cannonSkins)
        skins.push_back(s.Get());
    for (const auto& s : meta->cannonSkinsLess)
        skins.push_back(s.Get());
    for (const auto& s : meta->ambiancesSkins) {
        skins.push_back(s.Get());
        EXPECT_FALSE(s->ambiancesList.empty()) << s->Name();
    }
    for (const SkinBase* skin : skins) {
        if (!skin->unlockAchievementId.empty()) {
            EXPECT_TRUE(ids.contains(skin->unlockAchievementId)) << skin->Name();
        }
        EXPECT_GE(skin->purchaseCost, 0) << skin->Name();
    }
    EXPECT_TRUE(meta->cannonSkins.front()->unlockAchievementId.empty() &&
                meta->cannonSkins.front()->purchaseCost == 0)
        << "a new player starts with the first cannon";

    ASSERT_GE(meta->mapZones.size(), 5u);
    std::int32_t levels = 0;
    for (const SagaMapZoneDef& zone : meta->mapZones) {
        EXPECT_TRUE(zone.ambianceSkin);
        levels += zone.levelCount;
    }
    EXPECT_GE(levels, 100);

    for (ChallengeType type : {ChallengeType::LOW_BALLS, ChallengeType::SNIPER, ChallengeType::MACHINE_GUN})
        EXPECT_NE(meta->GetChallengeTypeDef(type), nullptr);
}

TEST_F(MetaGameContent, EveryPlatformHasItsLeaderboard) {
    for (const char* path :
         {"defs/social/social_android", "defs/social/social_ios", "defs/social/social_desktop"}) {
        auto conf = content.Load<SocialPlatformConf>(path);
        ASSERT_NE(conf, nullptr) << path;
        // Asserted rather than expected, because the next line indexes the first entry.
        ASSERT_EQ(conf->leaderboards.size(), 1u);
        EXPECT_FALSE(conf->leaderboards[0].plateformId.empty());
    }
}

TEST_F(MetaGameContent, EveryMetaTextHasEnglishAndFrench) {
    auto meta = content.Load<MetaDef>("defs/meta");
    auto achievements = content.Load<AchievementsDef>("defs/achievements");
    ASSERT_TRUE(meta && achievements);
    std::vector<std::string> keys = {"event_time_left", "leaderboard_title", "achievements_title",
                                     "fake_video_skip", "fake_video_finish", "skin_random_ambiance"};
    for (const auto& s : meta->cannonSkins)
        keys.push_back("skin_" + s->Name());
    for (const auto& s : meta->ambiancesSkins)
        keys.push_back("skin_" + s->Name());
    for (const auto& a : achievements->achievements)
        keys.push_back("achievement_" + a.id);
    for (const auto& t : meta->challengeTypesDef) {
        keys.push_back(t.titleLocKey);
        keys.push_back(t.descLocKey);
    }
    // A challenge's name is shown as it stands, in every language: a name, not a key.
    for (const auto& c : meta->allChallenges)
        EXPECT_TRUE(!c->displayName.empty() && c->displayName.find('_') == std::string::npos) << c->Name();
    for (const char* path : {"locales/en", "locales/fr"}) {
        auto locale = content.Load<Localization::LocaleDef>(path);
        ASSERT_NE(locale, nullptr) << path;
        for (const std::string& key : keys)
            EXPECT_NE(locale->Find(key), nullptr) << path << ": " << key;
    }
}

// The first launch creates the record on start-up, before any frame; the first frames then add what
// they count (the day, the drawn challenge event, the state-based achievements), written together
// within a second.
TEST_F(MetaGameContent, AFreshDataFolderGetsTheFirstLaunchRecordThenTheFirstFramesCounts) {
    testing::TempFolder data;
    Application::SetDataFolder(data.Path());
    std::string error;
    ASSERT_TRUE(content.LoadScene("scenes/main", *scene, error)) << error;
    auto* saved = scene->FindComponent<SavedDataController>();
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->Flush());
    EXPECT_EQ(saved->HandedOverCount(), 1u);
    const std::filesystem::path record = data / saved->dataPath;
    std::string golden =
        ReadWholeFile(std::filesystem::path(SB_SOURCE_DIR) / "tests/src/persistence/golden/first_launch.json",
                      error)
            .value_or("");
    while (!golden.empty() && (golden.back() == '\n' || golden.back() == '\r'))
        golden.pop_back();
    EXPECT_EQ(ReadWholeFile(record, error).value_or(""), golden);

    StepSeconds(SavedDataController::DirtyWriteInterval + 0.1);
    EXPECT_EQ(saved->HandedOverCount(), 2u) << "the first frames' changes are one write";
    EXPECT_FALSE(saved->SavedData() == SavedData{});
    ASSERT_TRUE(saved->Flush());
    EXPECT_EQ(saved->HandedOverCount(), 2u) << "nothing was left for the flush";
    SavedData onDisk;
    ASSERT_TRUE(PersistentDataUtils::ParseData(ReadWholeFile(record, error).value_or(""), onDisk, error))
        << error;
    EXPECT_EQ(onDisk.consecutiveDays.daysInRow, 1);
    EXPECT_FALSE(onDisk.challengeEvent.currentChallengeId.empty());
    EXPECT_EQ(onDisk.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 0);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Messages(LogLevel::ERROR));
    scene.reset();
    Application::SetDataFolder({});
}

// Every challenge of the content is played through its own sections in the real main scene; the
// current event's win marks it done.
TEST_F(MetaGameContent, EveryChallengePlaysItsOwnSectionsToAWin) {
    testing::TempFolder data;
    Application::SetDataFolder(data.Path());
    std::string error;
    ASSERT_TRUE(content.LoadScene("scenes/main", *scene, error)) << error;
    Step(2);
    auto* app = scene->FindComponent<AppController>();
    auto* events = scene->FindComponent<ChallengeEventsController>();
    ASSERT_TRUE(app && events && app->coreGame && app->metaDef);
    CoreController& core = *app->coreGame;
    int succeeded = 0;
    core.onChallengeSucceed.AddListener([&](std::shared_ptr<ChallengeDef>) { ++succeeded; });
    // Fetched once before the loop, so the comparison below keeps its target even after the event
    // has been won.
    const std::shared_ptr<ChallengeDef> current = events->CurrentEventChallenge().Shared();
    for (const AssetRef<ChallengeDef>& challenge : app->metaDef->allChallenges) {
        SCOPED_TRACE(challenge->Name());
        if (challenge.Shared() == current) {
            // The current event has to start through the app for its win to be credited to the
            // event. The other challenges start directly on the core game.
            ASSERT_TRUE(app->TryStartCurrentEvent());
        } else {
            core.StartChallenge(challenge.Shared());
        }
        // Each round waits 1.2 seconds for play to be under way, ends the section, then gives the
        // game 2.6 seconds to bring in the next section or declare the win. A challenge of three
        // sections thus takes 3 * 3.8 = 11.4 stepped seconds. Lengthening the game's transitions
        // means raising these waits.
        for (std::size_t i = 0; i < challenge->sections.size(); ++i) {
            StepSeconds(1.2);
            ASSERT_EQ(core.CurrentState(), GameState::STARTED);
            ASSERT_NE(core.CurrentSection(), nullptr);
            EXPECT_EQ(core.CurrentSectionPrefab(), challenge->sections[i]);
            core.SectionEnded();
            StepSeconds(2.6);
        }
        // Leaves the finished challenge and runs one frame, so the next one starts from a settled
        // state.
        app->Quit();
        Step();
    }
    // One success per challenge: a win announced twice would break this as surely as a missing
    // one.
    EXPECT_EQ(succeeded, static_cast<int>(app->metaDef->allChallenges.size()));
    EXPECT_TRUE(events->CurrentEventDone());
    EXPECT_EQ(app->GetPlayerLevel(), 0) << "challenges do not advance the career";
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Messages(LogLevel::ERROR));
    scene.reset();
    Application::SetDataFolder({});
}

} // namespace
} // namespace sb
