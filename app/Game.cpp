#include "app/Game.h"

#include "engine/base/Log.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/DeviceBridge.h"
#include "src/core/CoreController.h"

#include <cstdint>

namespace sb {

namespace {
// What the core's own draws (pickups) start from in a headless run.
constexpr std::uint32_t HeadlessCoreSeed = 0x5eed;

GameAssemblySettings SettingsOf(const Options& options, Clock* clock) {
    GameAssemblySettings settings;
    settings.contentDir =
        options.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options.contentDir;
    settings.scene = options.scene;
    settings.width = options.width;
    settings.height = options.height;
    settings.dataFolder = options.dataDir;
    settings.clock = clock;
    settings.sdk = options.sdk;
    return settings;
}
} // namespace

Game::Game(const Options& options, Clock* clock) : options_(options), assembly_(SettingsOf(options, clock)) {
    DeviceBridges::SetUrlOpener(OpenUrlOnDesktop);
}

Game::~Game() = default;

bool Game::Load() {
    if (!assembly_.LoadScene(error_)) {
        Log::Error(error_);
        return false;
    }
    // A player's pickups fall where the system's entropy says; a headless run draws them from one
    // fixed seed, so that the same script plays the same game every run (and tests can rely on it).
    if (options_.headless)
        if (CoreController* core = assembly_.GetScene().FindComponent<CoreController>())
            core->SeedRandom(HeadlessCoreSeed);
    return true;
}

void Game::Frame(double realDeltaSeconds) {
    frameStart_ = assembly_.GetScene().Time().UnscaledTime();
    inFrame_ = true;
    assembly_.Frame(realDeltaSeconds);
    inFrame_ = false;
}

} // namespace sb
