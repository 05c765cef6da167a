#pragma once

#include "app/Options.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>

namespace sb {

class DesktopSocialService;
class JsonLinesAnalyticsSink;
class LocalPublisherSdk;

// What the engine is told about the game it runs: it has no name of its own for either.
inline constexpr const char* GameTitle = "Shatterbox";
inline constexpr const char* GameFolderName = "shatterbox";

// The running game: its content, its clock and the loaded scene. Drivers (headless, windowed)
// decide how frames are paced.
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
    double RunSeconds() const { return inFrame_ ? frameStart_ : scene_->Time().UnscaledTime(); }

    Scene& GetScene() { return *scene_; }
    ContentDatabase& Content() { return *content_; }
    const Options& GetOptions() const { return options_; }
    const std::string& LastError() const { return error_; }

    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

private:
    Options options_;
    Clock* clock_ = nullptr; // injected by tests, else the system's
    std::unique_ptr<ContentDatabase> content_;
    std::unique_ptr<LocalPublisherSdk> publisher_;
    std::unique_ptr<DesktopSocialService> social_;
    std::unique_ptr<JsonLinesAnalyticsSink> analytics_;
    std::unique_ptr<Scene> scene_;
    std::string error_;
    bool quit_ = false;
    bool inFrame_ = false;
    double frameStart_ = 0;
};

} // namespace sb
