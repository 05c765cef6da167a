#pragma once

#include "app/Options.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/scene/Scene.h"
#include "src/game/GameAssembly.h"

#include <string>

namespace sb {

// The running game as the command line asked for it, assembled by GameAssembly. Drivers (headless,
// windowed, screenshot) decide how frames are paced and where input comes from.
class Game {
public:
    explicit Game(const Options& options, Clock* clock = nullptr);
    ~Game();

    // Loads the scene named by the options. False (with the error logged) when it cannot load.
    bool Load();
    // One frame: input first, then the scene's frame loop.
    void Frame(double realDeltaSeconds);

    // Unscaled seconds of the run as of the start of the frame being run (between frames: now), so
    // everything a frame does sees one time, and the first frame sees 0.
    double RunSeconds() const { return inFrame_ ? frameStart_ : assembly_.GetScene().Time().UnscaledTime(); }

    Scene& GetScene() { return assembly_.GetScene(); }
    ContentDatabase& Content() { return assembly_.Content(); }
    const Options& GetOptions() const { return options_; }
    const std::string& LastError() const { return error_; }

    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

private:
    Options options_;
    GameAssembly assembly_;
    std::string error_;
    bool quit_ = false;
    bool inFrame_ = false;
    double frameStart_ = 0;
};

} // namespace sb
