// The playtest bot's speed: whole levels played headless (game seconds per wall second), and one
// frame of the heaviest section while the bot shoots at it, split into Bullet's step and the rest.
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/core/BrokenElem.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/playtest/PlaytestBot.h"
#include "src/playtest/PlaytestGame.h"
#include "src/playtest/Simulation.h"
#include "src/services/ChallengeDef.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb {
namespace {

// Levels 0 to 9 in turn, a new seed each time; the figure is game time over the wall time of the
// frames (setting up a game is left out, as a batch of runs shares its content).
void LevelPlayedByTheBot(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    double game = 0, wall = 0;
    int won = 0, runs = 0;
    for (auto _ : state) {
        SimulationRequest request{.contentDir = SB_CONTENT_DIR, .content = content.get()};
        request.level = runs % 10;
        request.seed = runs;
        request.botSeed = static_cast<std::uint32_t>(runs + 1);
        std::string error;
        const auto run = Simulate(request, error);
        if (!run) {
            state.SkipWithError(error.c_str());
            return;
        }
        game += run->gameTime;
        wall += run->playWallTime;
        won += run->won ? 1 : 0;
        ++runs;
    }
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    state.counters["game_s_per_level"] = game / runs;
    state.counters["won"] = won;
}
BENCHMARK(LevelPlayedByTheBot)->Unit(benchmark::kMillisecond)->Iterations(20);

// The section template with the most targets and pieces.
std::string HeaviestSection(ContentDatabase& content) {
    const AssetRef<CoreDef> def = content.LoadRef<CoreDef>("defs/core");
    std::string best;
    std::size_t bestCount = 0;
    for (const AssetRef<SceneObject>& s : def->GetAllSections()) {
        if (!s)
            continue;
        const std::size_t n = s->GetComponentsInChildren<HitTarget>(true).size() +
                              s->GetComponentsInChildren<BrokenElem>(true).size();
        if (n > bestCount) {
            bestCount = n;
            best = s.Path();
        }
    }
    return best;
}

// One frame (the bot's look and taps included) of the heaviest section, played with endless balls
// so that it stays busy: balls in the air, glass breaking, blocks falling. Restarted, outside the
// timing, every four seconds of game.
void HeaviestSectionFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const std::string path = HeaviestSection(*content);
    std::string error;
    auto game = PlaytestGame::Create({.contentDir = SB_CONTENT_DIR, .sharedContent = content.get()}, error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    game->Step();
    auto challenge = std::make_shared<ChallengeDef>();
    challenge->sections = {AssetRef<SceneObject>(content->LoadTemplate(path), path)};
    CoreController& core = game->Core();
    core.CheatInfiniteBalls = true;
    PlaytestBot bot(1, BotStyle{.shotIntervalMin = 0.15f, .shotIntervalMax = 0.3f});
    auto restart = [&] {
        core.StartChallenge(challenge);
        for (int i = 0; i < 120 && core.CurrentState() != GameState::STARTED; ++i)
            game->Step();
    };
    restart();
    double started = game->GameTime();
    // Bullet's share of the timed frames, and the rest (ours: the bot, the game, the engine).
    const PhysicsWorld& physics = game->GetScene().System<PhysicsWorld>();
    double frameSeconds = 0, bulletSeconds = 0, botSeconds = 0;
    for (auto _ : state) {
        if (core.CurrentState() != GameState::STARTED || game->GameTime() - started > 4) {
            state.PauseTiming();
            restart();
            started = game->GameTime();
            state.ResumeTiming();
        }
        const auto frameStart = std::chrono::steady_clock::now();
        const double bulletBefore = physics.SimulationSeconds();
        std::vector<BotAction> actions;
        {
            // The moves since the last step are taken in here, as the step itself would, so that
            // the bot's own queries do not carry the game's share of that work.
            const Physics::QueryBatch moves(game->GetScene());
            const auto botStart = std::chrono::steady_clock::now();
            actions = bot.Decide(game->GetScene(), core, game->GameTime());
            botSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - botStart).count();
        }
        for (const BotAction& a : actions) {
            if (a.kind == BotAction::Kind::POINTER_DOWN)
                Input::Get().PointerDown(a.position);
            else if (a.kind == BotAction::Kind::POINTER_UP)
                Input::Get().PointerUp(a.position);
            else if (a.kind == BotAction::Kind::POINTER_MOVE)
                Input::Get().PointerMove(a.position);
        }
        game->Step();
        bulletSeconds += physics.SimulationSeconds() - bulletBefore;
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    }
    const double frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
    state.counters["rest_us"] = (frameSeconds - bulletSeconds) / frames * 1e6;
    state.counters["rest_per_bullet"] =
        bulletSeconds > 0 ? (frameSeconds - bulletSeconds) / bulletSeconds : 0;
    // The bot stands in for the player's thumb, which costs a phone nothing: the game's own code
    // is the rest without it, and its budget is a third of Bullet's step.
    state.counters["bot_us"] = botSeconds / frames * 1e6;
    state.counters["game_per_bullet"] =
        bulletSeconds > 0 ? (frameSeconds - bulletSeconds - botSeconds) / bulletSeconds : 0;
    state.SetLabel(path);
}
BENCHMARK(HeaviestSectionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
