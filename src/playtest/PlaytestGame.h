#pragma once

#include "engine/base/Clock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace sb {

class ContentDatabase;
class CoreController;
class GameAssembly;
class Scene;

namespace Persistence {
class ScopedRecordStorage;
}

// A content database to share between many playtests (see MakeGameContent).
std::unique_ptr<ContentDatabase> MakePlaytestContent(const std::string& contentDir);

struct PlaytestSetup {
    std::string contentDir;
    // Borrowed when set (it must outlive the game); otherwise the game reads contentDir itself.
    ContentDatabase* sharedContent = nullptr;
    std::string scene = "scenes/main";
    std::string cohort; // the A/B cohort the flags answer for; empty: the content's default
    int width = 540;
    int height = 960;
    double frameDelta = 1.0 / 60.0;
    // Seeds the engine's shared generator before the scene loads, so that what the scene draws
    // while it starts (the ambiance and its decor, among others) is the same on every run.
    std::uint64_t randomSeed = 0;
};

// The game, assembled as for a player (GameAssembly), played headless on a manual clock, in a data
// folder of its own that is thrown away afterwards: a simulation never reads or writes the player's
// saved record, and keeps its own record in memory only (it has no use for the writes).
class PlaytestGame {
public:
    // Null with the reason in `error` when the folder, the content or the scene cannot be had, or
    // when the scene has no core controller.
    static std::unique_ptr<PlaytestGame> Create(const PlaytestSetup& setup, std::string& error);
    ~PlaytestGame();
    PlaytestGame(const PlaytestGame&) = delete;
    PlaytestGame& operator=(const PlaytestGame&) = delete;

    // One frame: the input fed since the last one, then the scene's frame loop.
    void Step();

    Scene& GetScene();
    ContentDatabase& Content();
    GameAssembly& Assembly() { return *assembly_; }
    CoreController& Core() { return *core_; }
    long FrameCount() const { return frames_; }
    double GameTime() const;
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

private:
    PlaytestGame() = default;

    PlaytestSetup setup_;
    std::filesystem::path dataFolder_;
    ManualClock clock_;
    std::unique_ptr<Persistence::ScopedRecordStorage> recordInMemory_;
    std::unique_ptr<GameAssembly> assembly_;
    CoreController* core_ = nullptr;
    long frames_ = 0;
};

} // namespace sb
