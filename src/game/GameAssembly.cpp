/*
 * Builds a running game in dependency order: process-wide settings, content, outside services,
 * then the scene that is handed pointers to them. The scene does not own those services, so the
 * assembly must keep them alive until the scene is gone. Once built, LoadScene fills the scene and
 * Frame advances input and scene together.
 */
#include "src/game/GameAssembly.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/audio/WavFile.h"
#include "engine/base/Clock.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "src/game/GameTypes.h"
#include "src/meta/DesktopSocialService.h"
#include "src/meta/JsonLinesAnalyticsSink.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/vibration/VibrationManager.h"

namespace sb {

std::unique_ptr<ContentDatabase> MakeGameContent(const std::string& contentDir) {
    // Types come first, so that content read through this database can name them.
    RegisterAllTypes();
    auto content = std::make_unique<ContentDatabase>(contentDir);
    RegisterRenderLoaders(*content);
    RegisterAudioLoaders(*content);
    return content;
}

GameAssembly::GameAssembly(const GameAssemblySettings& settings) : settings_(settings) {
    RegisterAllTypes();
    // The folder name first: the data folder is resolved from it the first time anything asks.
    Application::SetFolderName(GameFolderName);
    // Must precede the services below, which build their file paths from the data folder.
    if (!settings_.dataFolder.empty())
        Application::SetDataFolder(settings_.dataFolder);
    if (settings_.clock)
        Clock::SetCurrent(settings_.clock);
    Screen::SetSize(settings_.width, settings_.height);
    Input::Get().Reset();
    // Shared content is only borrowed: ownedContent_ stays empty, so the destructor leaves the
    // database to its owner.
    if (settings_.sharedContent) {
        content_ = settings_.sharedContent;
    } else {
        ownedContent_ = MakeGameContent(settings_.contentDir);
        content_ = ownedContent_.get();
    }
    // The SDK is created from the content, so content_ has to be set by now.
    publisher_ = LocalPublisherSdk::Create(*content_, settings_.sdk);
    // The desktop's social service and analytics keep their files beside the saved record.
    social_ =
        std::make_unique<DesktopSocialService>(Application::DataFolder() / DesktopSocialService::FileName);
    analytics_ = std::make_unique<JsonLinesAnalyticsSink>(
        Application::DataFolder() / JsonLinesAnalyticsSink::FileName, settings_.clock);
    // Services are provided before LoadScene can run, so components find them as soon as the scene
    // is filled.
    scene_ = std::make_unique<Scene>(settings_.clock, settings_.scene);
    SceneService<ContentDatabase>::Provide(*scene_, content_);
    SceneService<PublisherSdk>::Provide(*scene_, publisher_.get());
    SceneService<SocialService>::Provide(*scene_, social_.get());
    SceneService<AnalyticsSink>::Provide(*scene_, analytics_.get());
    // The vibration throttle counts in this scene's game time.
    Vibration::VibrationManager::SetTimeSource(
        [scene = scene_.get()] { return static_cast<float>(scene->Time().Time()); });
}

GameAssembly::~GameAssembly() {
    // Copies handed out by the pools go with them, not as strays of a torn-down scene.
    if (Pooling::PoolsManager* pools = Pooling::PoolsManager::Instance())
        pools->Clear();
    // The time source holds a raw pointer to the scene, so it has to be dropped before the scene
    // is destroyed.
    Vibration::VibrationManager::SetTimeSource(nullptr);
    // Reset by hand while the clock is still installed and the services, destroyed after this
    // body, are still alive.
    scene_.reset();
    // Given up only if it is still the current one, so a clock installed by someone else since
    // then is left in place.
    if (settings_.clock && &Clock::Current() == settings_.clock)
        Clock::SetCurrent(nullptr);
    Input::Get().Reset();
}

bool GameAssembly::LoadScene(std::string& error) {
    return content_->LoadScene(settings_.scene, *scene_, error);
}

void GameAssembly::Frame(double realDeltaSeconds) {
    Input::Get().BeginFrame();
    scene_->Frame(realDeltaSeconds);
}

PublisherSdk& GameAssembly::Publisher() {
    return *publisher_;
}

SocialService& GameAssembly::Social() {
    return *social_;
}

AnalyticsSink& GameAssembly::Analytics() {
    return *analytics_;
}

} // namespace sb
