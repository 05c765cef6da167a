#include "app/Game.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Screen.h"
#include "src/game/GameTypes.h"

namespace sb {

Game::Game(const Options& options, Clock* clock) : options_(options) {
    RegisterAllTypes();
    Screen::SetSize(options_.width, options_.height);
    content_ = std::make_unique<ContentDatabase>(
        options_.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options_.contentDir);
    ContentDatabase::SetCurrent(content_.get());
    scene_ = std::make_unique<Scene>(clock, options_.scene);
}

Game::~Game() {
    scene_.reset();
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
    scene_->Frame(realDeltaSeconds);
}

} // namespace sb
