/*
 * Assembles the whole game around a core run, so tests can play, win or lose and then look at what
 * was saved, awarded or reported. The constructor wires the controllers on an inactive object, a
 * test adjusts the definitions, and Activate() hands those over and starts everything. WinRun()
 * and LoseRun() need that start first. The data folder and the social service are shared beyond
 * the fixture, so the destructor takes both back.
 */
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "src/meta/AchievementsController.h"
#include "src/meta/AppController.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/meta/DesktopSocialService.h"
#include "src/meta/MetaTypes.h"
#include "src/meta/SocialController.h"
#include "src/services/SceneService.h"
#include "tests/support/TempFolder.h"
#include "tests/support/core/RunFixture.h"

#include <memory>
#include <string>

namespace sb::testing {

// A real core run with the meta game around it: saved record in a fresh data folder, the app
// controller, achievements, challenge events and a desktop social service. Tests fill `meta`
// before calling Activate().
class AppTest : public RunTest {
protected:
    AppTest() : social(temp / DesktopSocialService::FileName) {
        RegisterMetaTypes();
        // Set before any controller wakes, so the relative name of the saved record leads into
        // this test's own folder.
        Application::SetDataFolder(temp.Path());
        SceneService<SocialService>::Provide(*scene, &social);
        meta = std::make_shared<MetaDef>();
        achievementDefs = std::make_shared<AchievementsDef>();
        controllers = scene->CreateObject("Controllers");
        controllers->SetActive(false);
        saved = controllers->AddComponent<SavedDataController>();
        saved->dataPath = "saved_data.json";
        socialController = controllers->AddComponent<SocialController>();
        auto conf = std::make_shared<SocialPlatformConf>();
        conf->leaderboards.push_back({LeaderboardAppId::DEFAULT, "best"});
        socialController->desktopConf = AssetRef<SocialPlatformConf>(conf, "defs/social_desktop");
        achievements = controllers->AddComponent<AchievementsController>();
        achievements->definition = AssetRef<AchievementsDef>(achievementDefs, "defs/achievements");
        events = controllers->AddComponent<ChallengeEventsController>();
        events->savedDataController = Ref<SavedDataController>(saved);
        app = controllers->AddComponent<AppController>();
        app->coreGame = Ref<CoreController>(core);
        app->savedDataController = Ref<SavedDataController>(saved);
        app->socialController = Ref<SocialController>(socialController);
        app->achievementsController = Ref<AchievementsController>(achievements);
        app->challengeEventsController = Ref<ChallengeEventsController>(events);
        // The app and the achievements refer to each other, so this half of the link waits until
        // the app controller exists.
        achievements->appController = Ref<AppController>(app);
        UseLevel(0, 1, SectionSpec{});
    }
    ~AppTest() override {
        // The service was given as a plain pointer to a member. The scene belongs to a base class
        // and outlives that member, so the pointer is withdrawn while it is still good.
        SceneService<SocialService>::Provide(*scene, nullptr);
        Application::SetDataFolder({});
    }

    void Activate() {
        // Both controllers must share one definition, so the events controller copies the app's
        // reference.
        app->metaDef = AssetRef<MetaDef>(meta, "defs/meta");
        events->metaDef = app->metaDef;
        controllers->SetActive(true);
        Step();
    }
    // Plays the prepared level to its end: every section cleared.
    void WinRun() {
        app->Go();
        for (int i = 0; i < core->GetLevelSectionCount(); ++i) {
            // The small extras over each delay carry the run safely past the moment a section
            // opens or closes, whatever the frame rounding.
            StepSeconds(def->delayPreSection + 0.05);
            ClearSection();
            StepSeconds(def->delayPostSection + 0.2);
        }
    }
    void LoseRun() {
        app->Go();
        StepSeconds(def->delayPreSection + 0.05);
        KillTarget(0);
        // Ends the run directly after one target is destroyed, with no need to play on to a real
        // loss.
        core->GameOver();
        Step();
    }
    // Gives the live record and not a copy, so a test can also prepare its contents.
    SavedData& Data() { return saved->SavedData(); }
    // The file once the writes handed over so far are done.
    std::string RecordText() const {
        saved->Flush();
        std::string error;
        // A missing or unreadable file gives an empty text and the error is dropped.
        return ReadWholeFile(temp / "saved_data.json", error).value_or("");
    }

    // Declared before the social service, whose path is built from it; swapping the two would use
    // the folder before it exists.
    TempFolder temp;
    DesktopSocialService social;
    std::shared_ptr<MetaDef> meta;
    std::shared_ptr<AchievementsDef> achievementDefs;
    SceneObject* controllers = nullptr;
    SavedDataController* saved = nullptr;
    SocialController* socialController = nullptr;
    AchievementsController* achievements = nullptr;
    ChallengeEventsController* events = nullptr;
    AppController* app = nullptr;
};

} // namespace sb::testing
