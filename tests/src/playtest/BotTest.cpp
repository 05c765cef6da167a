#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "src/core/CoreController.h"
#include "src/core/CoreDef.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/game/GameAssembly.h"
#include "src/meta/AnalyticsSink.h"
#include "src/meta/AppController.h"
#include "src/meta/SocialService.h"
#include "src/persistence/RecordStorage.h"
#include "src/persistence/SavedDataController.h"
#include "src/playtest/PlaytestBot.h"
#include "src/playtest/PlaytestGame.h"
#include "src/playtest/Simulation.h"
#include "src/services/ChallengeDef.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

namespace sb {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int Tries = 3; // the sanitizers run the same check on fewer tries
#else
constexpr int Tries = 5;
#endif

// Every section the game can compose, once each: the pools and the forced sections.
std::vector<std::string> AllSections(ContentDatabase& content) {
    const AssetRef<CoreDef> def = content.LoadRef<CoreDef>("defs/core");
    std::set<std::string> paths;
    if (!def)
        return {};
    for (const AssetRef<SceneObject>& s : def->GetAllSections())
        if (s)
            paths.insert(s.Path());
    for (const auto* list : {&def->defaultLevels, &def->newFirstLevels, &def->defautLevelWithDiamond})
        for (const LevelDef& level : *list)
            for (const auto& f : level.forcedSections)
                if (f)
                    paths.insert(f.Path());
    return {paths.begin(), paths.end()};
}

// The sections, listed once per program from the game's content: each becomes a case of its own so
// they run side by side.
const std::vector<std::string>& Sections() {
    static const std::vector<std::string> sections = [] {
        LogCapture log;
        auto content = MakePlaytestContent(SB_CONTENT_DIR);
        return AllSections(*content);
    }();
    return sections;
}

TEST(Bot, EverySectionOfThePoolsAndLevelsIsListed) {
    EXPECT_GE(Sections().size(), 57u);
}

// The expert bot plays each section alone, within its own ball count, and wins most of a handful of
// tries. A section it never wins is a content fault.
class BotSection : public ::testing::TestWithParam<std::string> {};

TEST_P(BotSection, WinsAloneInMostTries) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const std::string& path = GetParam();
    int wins = 0;
    std::string reasons;
    for (int k = 0; k < Tries; ++k) {
        std::string error;
        const auto run = Simulate(ExpertSectionTry(SB_CONTENT_DIR, content.get(), path, k), error);
        ASSERT_TRUE(run) << path << ": " << error;
        ASSERT_EQ(run->sections.size(), 1u) << path;
        const SectionOutcome& s = run->sections.front();
        if (run->won) {
            ++wins;
            if (s.ballsGiven >= 0) {
                EXPECT_LE(s.ballsUsed, s.ballsGiven) << path;
            }
        } else {
            reasons += " " + run->reason;
        }
    }
    EXPECT_GT(wins, Tries / 2) << path << " won " << wins << " of " << Tries << ":" << reasons;
}

// A simulation plays the game as it is put together for a player: its services, its data folder's
// name and the in-game screen, whose buttons take the touches that land on them.
TEST(Bot, ASimulationPlaysTheGameAPlayerPlays) {
    LogCapture log;
    std::string error;
    std::filesystem::path folder;
    {
        auto game = PlaytestGame::Create({.contentDir = SB_CONTENT_DIR}, error);
        ASSERT_NE(game, nullptr) << error;
        folder = game->DataFolder();
        EXPECT_EQ(Application::FolderName(), "shatterbox");
        EXPECT_EQ(SceneService<SocialService>::Of(&game->GetScene()), &game->Assembly().Social());
        EXPECT_EQ(SceneService<AnalyticsSink>::Of(&game->GetScene()), &game->Assembly().Analytics());
        EXPECT_EQ(SceneService<PublisherSdk>::Of(&game->GetScene()), &game->Assembly().Publisher());
        EXPECT_EQ(Clock::Current().UtcUnixSeconds(), game->GetScene().GetClock().UtcUnixSeconds())
            << "the wall clock is the simulation's own";
        auto* app = game->GetScene().FindComponent<AppController>();
        ASSERT_NE(app, nullptr);
        game->Step();
        app->Go();
        for (int frame = 0; frame < 60; ++frame)
            game->Step();
        SceneObject* screen = game->GetScene().Find("UI/Menus/CoreGame");
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->ActiveInHierarchy()) << "the run is played without the in-game screen";

        int shots = 0;
        const auto handle = game->Core().onThrowBall.AddListener([&] { ++shots; });
        // Screen pixels from the bottom left: the back button sits in the top-left corner.
        const Vec2 onBack{58, 960 - 58};
        const Vec2 onPlayArea{270, 480};
        // The play area first: a click on the back button opens its confirmation over the screen.
        for (const Vec2 at : {onPlayArea, onBack}) {
            Input::Get().PointerDown(at);
            game->Step();
            game->Step();
            Input::Get().PointerUp(at);
            game->Step();
        }
        game->Core().onThrowBall.RemoveListener(handle);
        EXPECT_EQ(shots, 1) << "a touch on the back button fires, or one on the play area does not";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

// A simulation plays on a record in memory: the game changes it as ever, and no file is written.
TEST(Bot, ASimulationKeepsItsRecordInMemory) {
    LogCapture log;
    std::string error;
    std::filesystem::path folder;
    {
        auto game = PlaytestGame::Create({.contentDir = SB_CONTENT_DIR}, error);
        ASSERT_NE(game, nullptr) << error;
        folder = game->DataFolder();
        auto* saved = game->GetScene().FindComponent<SavedDataController>();
        auto* app = game->GetScene().FindComponent<AppController>();
        ASSERT_NE(saved, nullptr);
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(saved->InMemory());
        game->Step();
        app->Go();
        for (int frame = 0; frame < 240; ++frame) {
            if (frame > 90 && frame % 20 == 0)
                game->Core().Throw({0, 0.3f, 1});
            game->Step();
        }
        EXPECT_FALSE(saved->SavedData().achievements.states.empty()) << "the counters moved";
        saved->SaveData();
        EXPECT_TRUE(saved->Flush());
        EXPECT_EQ(saved->HandedOverCount(), 0u);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(entry.path().filename().string().starts_with(saved->dataPath)) << entry.path();
    }
    EXPECT_EQ(Persistence::CurrentRecordStorage(), Persistence::RecordStorage::FILES);
}

// A case's name from its section's path: letters and digits only.
std::string SectionName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    const std::string prefix = "templates/sections/";
    if (name.starts_with(prefix))
        name.erase(0, prefix.size());
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Left alone, a section is not cleared: its targets do not ride or get flung into a fall zone by
// their own platforms (a lift that sank its glass into the fall zone was won by waiting).
TEST_P(BotSection, IsNotClearedWithoutAShot) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const std::string& path = GetParam();
    std::string error;
    SimulationRequest request{.contentDir = SB_CONTENT_DIR, .content = content.get()};
    request.level = 0;
    request.seed = 3;
    request.botSeed = 1;
    request.sectionTemplate = path;
    request.sectionTimeLimit = 15;
    request.style.reaction = 1000; // sees nothing in time, so never shoots
    const auto run = Simulate(request, error);
    ASSERT_TRUE(run) << path << ": " << error;
    EXPECT_EQ(run->ballsUsed, 0) << path;
    EXPECT_FALSE(run->won) << path << " was cleared with no ball fired";
}

// An anchored target (one that never turns dynamic) does not stand on breakable glass: once the
// glass broke it would hang in the air.
TEST_P(BotSection, NoAnchoredTargetStandsOnBreakableOne) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const std::string& path = GetParam();
    std::string error;
    const std::shared_ptr<SceneObject> loaded = content->LoadTemplate(path, error);
    ASSERT_TRUE(loaded) << path << ": " << error;
    const std::vector<HitTarget*> targets = loaded->GetComponentsInChildren<HitTarget>(true);
    for (const HitTarget* top : targets) {
        if (top->canMove)
            continue;
        const Vec3 at = top->Owner().Position(), size = top->Owner().LossyScale();
        for (const HitTarget* below : targets) {
            if (below == top || !below->breakable)
                continue;
            const Vec3 under = below->Owner().Position(), base = below->Owner().LossyScale();
            const bool overlaps = std::abs(at.x - under.x) < 0.5f * (size.x + base.x) - 0.05f &&
                                  std::abs(at.z - under.z) < 0.5f * (size.z + base.z) - 0.05f;
            const float gap = (at.y - 0.5f * size.y) - (under.y + 0.5f * base.y);
            EXPECT_FALSE(overlaps && std::abs(gap) < 0.1f)
                << path << ": " << top->Owner().Name() << " stands on " << below->Owner().Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Content, BotSection, ::testing::ValuesIn(Sections()), SectionName);

// A player does not fire at what a wall hides: the bot waits for a target to show and fires soon
// after it does; one it saw before the wall came is tried where it was, but only after a long wait.
TEST(Bot, WaitsForHiddenTargetsToShow) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    for (const bool seenFirst : {false, true}) {
        SCOPED_TRACE(seenFirst ? "seen before the wall" : "never seen");
        std::string error;
        auto game =
            PlaytestGame::Create({.contentDir = SB_CONTENT_DIR, .sharedContent = content.get()}, error);
        ASSERT_TRUE(game) << error;
        game->Step();
        const std::string path = "templates/sections/basic/glass_pyramid";
        const std::shared_ptr<SceneObject> section = content->LoadTemplate(path, error);
        const std::shared_ptr<SceneObject> wallTemplate =
            content->LoadTemplate("templates/structures/wall", error);
        ASSERT_TRUE(section && wallTemplate) << error;
        auto alone = std::make_shared<ChallengeDef>();
        alone->sections = {AssetRef<SceneObject>(section, path)};
        CoreController& core = game->Core();
        core.StartChallenge(alone);
        for (int i = 0; i < 600 && core.CurrentState() != GameState::STARTED; ++i)
            game->Step();
        ASSERT_EQ(core.CurrentState(), GameState::STARTED);
        PlaytestBot bot(3, BotStyle::Expert());
        int shots = 0;
        double firstShot = -1;
        const auto play = [&](double seconds) {
            const double until = game->GameTime() + seconds;
            while (game->GameTime() < until) {
                for (const BotAction& a : bot.Decide(game->GetScene(), core, game->GameTime()))
                    if (a.kind == BotAction::Kind::POINTER_DOWN && ++shots == 1)
                        firstShot = game->GameTime();
                game->Step();
            }
        };
        if (seenFirst) {
            // A look at the screen, shorter than the pause before the first shot.
            play(0.15);
            ASSERT_EQ(shots, 0);
        }
        // A tall wall just in front of the pyramid hides all of it.
        SceneObject* wall = game->GetScene().Instantiate(*wallTemplate);
        ASSERT_TRUE(wall);
        wall->SetPosition(Vec3(0, 3.5f, 14.8f));
        wall->SetLocalScale(Vec3(9, 7.5f, 0.2f));
        const double hiddenFrom = game->GameTime();
        play(4);
        if (seenFirst) {
            EXPECT_GE(firstShot - hiddenFrom, 2.0) << "tried where it was seen, after a wait";
        } else {
            EXPECT_EQ(shots, 0) << "fired at targets it could not see";
            wall->SetActive(false);
            const double shown = game->GameTime();
            play(1.5);
            ASSERT_GT(shots, 0) << "never fired once the targets showed";
            EXPECT_LT(firstShot - shown, 1.0);
        }
    }
}

// A whole level, start to finish: the bot clears sections, fires balls and reports the run.
TEST(Bot, PlaysAWholeLevelAndReportsTheRun) {
    LogCapture log;
    SimulationRequest request{.contentDir = SB_CONTENT_DIR, .level = 2, .seed = 3, .botSeed = 1};
    std::string error;
    const auto run = Simulate(request, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->sectionCount, 5);
    EXPECT_EQ(static_cast<int>(run->sections.size()), run->won ? 5 : run->sectionsCleared + 1);
    EXPECT_GT(run->ballsUsed, 0);
    EXPECT_GT(run->score, 0);
    EXPECT_GT(run->gameTime, 5.0);
    const Json json = run->ToJson();
    for (const char* key : {"level", "seed", "won", "sectionsCleared", "ballsUsed", "extraBalls",
                            "fireModesUsed", "score", "currency", "gameTime", "wallTime"})
        EXPECT_TRUE(json.contains(key)) << key;
    if (run->won) {
        EXPECT_EQ(run->reason, "won");
        EXPECT_EQ(run->currency, 5 * 40) << "every section of the level pays 40";
    }
}

// A bot that cannot clear a section gives up after a bounded game time, with the reason.
TEST(Bot, AStuckRunEndsWithAReasonAfterTheTimeLimit) {
    LogCapture log;
    SimulationRequest request{.contentDir = SB_CONTENT_DIR, .level = 0, .seed = 1, .botSeed = 1};
    request.sectionTemplate = "templates/sections/bonus/infinite_time_balls"; // no end but its chests
    request.sectionTimeLimit = 3;
    request.style.shotIntervalMin = request.style.shotIntervalMax = 1000; // never shoots
    std::string error;
    const auto run = Simulate(request, error);
    ASSERT_TRUE(run) << error;
    EXPECT_FALSE(run->won);
    EXPECT_EQ(run->reason, "stuck in section 0 (templates/sections/bonus/infinite_time_balls)");
    EXPECT_LT(run->gameTime, 6.0);
}

} // namespace
} // namespace sb
