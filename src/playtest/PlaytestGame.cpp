#include "src/playtest/PlaytestGame.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/audio/WavFile.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "src/core/CoreController.h"
#include "src/game/GameTypes.h"
#include "src/meta/AppController.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/persistence/RecordStorage.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace sb {

namespace {
std::filesystem::path MakeThrowawayFolder(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return {};
    }
    std::string pattern = (base / "shatterbox-playtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot create a playtest data folder under " + base.string();
        return {};
    }
    return pattern;
}
} // namespace

std::unique_ptr<ContentDatabase> MakePlaytestContent(const std::string& contentDir) {
    RegisterAllTypes();
    auto content = std::make_unique<ContentDatabase>(contentDir);
    RegisterRenderLoaders(*content);
    RegisterAudioLoaders(*content);
    return content;
}

std::unique_ptr<PlaytestGame> PlaytestGame::Create(const PlaytestSetup& setup, std::string& error) {
    if (Pooling::PoolsManager::Instance()) {
        error = "a game is already running in this process";
        return nullptr;
    }
    std::unique_ptr<PlaytestGame> game(new PlaytestGame());
    game->setup_ = setup;
    game->dataFolder_ = MakeThrowawayFolder(error);
    if (game->dataFolder_.empty())
        return nullptr;
    RegisterAllTypes();
    game->previousDataFolder_ = Application::DataFolder();
    Application::SetDataFolder(game->dataFolder_);
    Screen::SetSize(setup.width, setup.height);
    Input::Get().Reset();
    if (setup.sharedContent) {
        game->contentUsed_ = setup.sharedContent;
    } else {
        game->content_ = MakePlaytestContent(setup.contentDir);
        game->contentUsed_ = game->content_.get();
    }
    game->previousContent_ = ContentDatabase::Current();
    ContentDatabase::SetCurrent(game->contentUsed_);
    LocalPublisherSdkOverrides sdk;
    if (!setup.cohort.empty())
        sdk.cohort = setup.cohort;
    // A simulated player never watches videos: no second chance, no fire mode bought.
    sdk.rewardedVideoAvailable = false;
    game->publisher_ = LocalPublisherSdk::Create(*game->contentUsed_, sdk);
    game->previousPublisher_ = PublisherSdk::Current();
    PublisherSdk::SetCurrent(game->publisher_.get());
    Random::Seed(setup.randomSeed);
    game->recordInMemory_ =
        std::make_unique<Persistence::ScopedRecordStorage>(Persistence::RecordStorage::MEMORY);
    game->scene_ = std::make_unique<Scene>(&game->clock_, "playtest");
    if (!game->contentUsed_->LoadScene(setup.scene, *game->scene_, error))
        return nullptr;
    game->core_ = game->scene_->FindComponent<CoreController>();
    if (!game->core_) {
        error = setup.scene + ": no CoreController in the scene";
        return nullptr;
    }
    // The core draws its pickups from a generator of its own, seeded from the system at creation:
    // the first frame's warm-up draws too, and what it spawns stays in the pools for the run.
    game->core_->SeedRandom(static_cast<std::uint32_t>(setup.randomSeed ^ (setup.randomSeed >> 32)) ^
                            0x85ebca6bu);
    // The career warms up on a fixed seed, so that every simulation starts from the same world.
    if (AppController* app = game->scene_->FindComponent<AppController>())
        app->FixSeeds();
    return game;
}

PlaytestGame::~PlaytestGame() {
    if (scene_) {
        if (Pooling::PoolsManager* pools = Pooling::PoolsManager::Instance())
            pools->Clear();
        scene_.reset();
    }
    recordInMemory_.reset();
    if (publisher_ && PublisherSdk::Current() == publisher_.get())
        PublisherSdk::SetCurrent(previousPublisher_);
    if (contentUsed_ && ContentDatabase::Current() == contentUsed_)
        ContentDatabase::SetCurrent(previousContent_);
    Input::Get().Reset();
    if (!dataFolder_.empty()) {
        Application::SetDataFolder(previousDataFolder_);
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

void PlaytestGame::Step() {
    Input::Get().BeginFrame();
    clock_.AdvanceReal(setup_.frameDelta);
    scene_->Frame(setup_.frameDelta);
    ++frames_;
}

double PlaytestGame::GameTime() const {
    return scene_->Time().Time();
}

} // namespace sb
