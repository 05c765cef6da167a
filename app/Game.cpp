#include "app/Game.h"

#include "engine/audio/WavFile.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/DeviceBridge.h"
#include "engine/render/Texture.h"
#include "engine/scene/Screen.h"
#include "src/game/GameTypes.h"
#include "src/meta/DesktopSocialService.h"
#include "src/meta/JsonLinesAnalyticsSink.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/vibration/VibrationManager.h"

namespace sb {

Game::Game(const Options& options, Clock* clock) : options_(options), clock_(clock) {
    RegisterAllTypes();
    Application::SetFolderName(GameFolderName);
    // Code with no scene at hand reads the same clock as the scene.
    if (clock_)
        Clock::SetCurrent(clock_);
    if (!options_.dataDir.empty())
        Application::SetDataFolder(options_.dataDir);
    Screen::SetSize(options_.width, options_.height);
    content_ = std::make_unique<ContentDatabase>(
        options_.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options_.contentDir);
    RegisterRenderLoaders(*content_);
    RegisterAudioLoaders(*content_);
    DeviceBridges::SetUrlOpener(OpenUrlOnDesktop);
    ContentDatabase::SetCurrent(content_.get());
    publisher_ = LocalPublisherSdk::Create(*content_, options_.sdk);
    PublisherSdk::SetCurrent(publisher_.get());
    // The desktop's social service and analytics keep their files beside the saved record.
    social_ =
        std::make_unique<DesktopSocialService>(Application::DataFolder() / DesktopSocialService::FileName);
    SocialService::SetCurrent(social_.get());
    analytics_ = std::make_unique<JsonLinesAnalyticsSink>(
        Application::DataFolder() / JsonLinesAnalyticsSink::FileName, clock);
    AnalyticsSink::SetCurrent(analytics_.get());
    scene_ = std::make_unique<Scene>(clock, options_.scene);
    // The vibration throttle counts in this scene's game time.
    Vibration::VibrationManager::SetTimeSource(
        [scene = scene_.get()] { return static_cast<float>(scene->Time().Time()); });
}

Game::~Game() {
    // Copies handed out by the pools go with them, not as strays of a torn-down scene.
    if (Pooling::PoolsManager* pools = Pooling::PoolsManager::Instance())
        pools->Clear();
    Vibration::VibrationManager::SetTimeSource(nullptr);
    scene_.reset();
    if (SocialService::Current() == social_.get())
        SocialService::SetCurrent(nullptr);
    if (AnalyticsSink::Current() == analytics_.get())
        AnalyticsSink::SetCurrent(nullptr);
    if (clock_ && &Clock::Current() == clock_)
        Clock::SetCurrent(nullptr);
    if (PublisherSdk::Current() == publisher_.get())
        PublisherSdk::SetCurrent(nullptr);
    if (ContentDatabase::Current() == content_.get())
        ContentDatabase::SetCurrent(nullptr);
}

bool Game::Load() {
    if (!content_->LoadScene(options_.scene, *scene_, error_)) {
        Log::Error(error_);
        return false;
    }
    return true;
}

void Game::Frame(double realDeltaSeconds) {
    Input::Get().BeginFrame();
    frameStart_ = scene_->Time().UnscaledTime();
    inFrame_ = true;
    scene_->Frame(realDeltaSeconds);
    inFrame_ = false;
}

} // namespace sb
