#include "src/playtest/PlaytestGame.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "src/core/CoreController.h"
#include "src/game/GameAssembly.h"
#include "src/meta/AppController.h"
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
    // mkdtemp overwrites the six X characters in place, so after the call the string holds the
    // name of the folder really created. An empty path tells Create that it failed.
    std::string pattern = (base / "shatterbox-playtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot create a playtest data folder under " + base.string();
        return {};
    }
    return pattern;
}
} // namespace

std::unique_ptr<ContentDatabase> MakePlaytestContent(const std::string& contentDir) {
    return MakeGameContent(contentDir);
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
    GameAssemblySettings settings;
    settings.contentDir = setup.contentDir;
    settings.sharedContent = setup.sharedContent;
    settings.scene = setup.scene;
    settings.width = setup.width;
    settings.height = setup.height;
    settings.dataFolder = game->dataFolder_;
    settings.clock = &game->clock_;
    if (!setup.cohort.empty())
        settings.sdk.cohort = setup.cohort;
    // A simulated player never watches videos: no second chance, no fire mode bought.
    settings.sdk.rewardedVideoAvailable = false;
    // Its record is kept in memory from the first read on.
    game->recordInMemory_ =
        std::make_unique<Persistence::ScopedRecordStorage>(Persistence::RecordStorage::MEMORY);
    game->assembly_ = std::make_unique<GameAssembly>(settings);
    Random::Seed(setup.randomSeed);
    if (!game->assembly_->LoadScene(error))
        return nullptr;
    game->core_ = game->GetScene().FindComponent<CoreController>();
    if (!game->core_) {
        error = setup.scene + ": no CoreController in the scene";
        return nullptr;
    }
    // The core draws its pickups from a generator of its own, seeded from the system at creation:
    // the first frame's warm-up draws too, and what it spawns stays in the pools for the run.
    game->core_->SeedRandom(static_cast<std::uint32_t>(setup.randomSeed ^ (setup.randomSeed >> 32)) ^
                            0x85ebca6bu);
    // The career warms up on a fixed seed, so that every simulation starts from the same world.
    if (AppController* app = game->GetScene().FindComponent<AppController>())
        app->FixSeeds();
    return game;
}

PlaytestGame::~PlaytestGame() {
    assembly_.reset();
    recordInMemory_.reset();
    if (!dataFolder_.empty()) {
        // Back to the platform's own folder, resolved afresh when next asked for.
        Application::SetDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

void PlaytestGame::Step() {
    clock_.AdvanceReal(setup_.frameDelta);
    assembly_->Frame(setup_.frameDelta);
    ++frames_;
}

Scene& PlaytestGame::GetScene() {
    return assembly_->GetScene();
}

ContentDatabase& PlaytestGame::Content() {
    return assembly_->Content();
}

double PlaytestGame::GameTime() const {
    return assembly_->GetScene().Time().Time();
}

} // namespace sb
