#pragma once

#include "app/Game.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/assets/Json.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sb::testing {

// The real game on the real content, headless, in a fresh data folder, driven by script text as the
// headless driver drives it.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(const std::string& scene = "scenes/main") {
        Input::Get().Reset();
        options.headless = true;
        options.scene = scene;
        options.contentDir = SB_CONTENT_DIR;
        options.dataDir = data.Path().string();
    }
    ~GameTest() override {
        game.reset();
        Application::SetDataFolder({});
        Input::Get().Reset();
    }

    void Load() {
        game = std::make_unique<Game>(options, &clock);
        ASSERT_TRUE(game->Load());
    }

    // Runs the script's commands from now on, a frame at a time, until it has run out (plus one frame
    // to act on its last input) or `seconds` more have passed. Returns the dumps it printed.
    std::vector<Json> Play(const std::string& script, double seconds = 0, bool* ok = nullptr) {
        ScriptRunner runner;
        std::istringstream in(script);
        std::string error;
        EXPECT_TRUE(runner.Parse(in, error)) << error;
        std::ostringstream out;
        bool allDone = true;
        const double start = game->GetScene().Time().UnscaledTime();
        bool lastFrame = false;
        while (!game->QuitRequested()) {
            const double now = game->GetScene().Time().UnscaledTime();
            allDone = runner.RunDue(*game, now - start, out) && allDone;
            if (lastFrame || (seconds > 0 && now - start >= seconds - 1e-9))
                break;
            lastFrame = seconds <= 0 && runner.Finished();
            Frame();
        }
        if (ok)
            *ok = allDone;
        std::vector<Json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            Json j;
            JsonTextError e;
            if (JsonText::Parse(line, j, e))
                dumps.push_back(std::move(j));
        }
        return dumps;
    }

    void Frame() {
        clock.AdvanceReal(options.frameDelta);
        game->Frame(options.frameDelta);
    }

    TempFolder data;
    ManualClock clock;
    Options options;
    std::unique_ptr<Game> game;
};

} // namespace sb::testing
