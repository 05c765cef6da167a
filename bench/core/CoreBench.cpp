// The core game's costs on real content: one frame of the heaviest section with balls flying and
// pieces falling, and whole levels played headless by a scripted finger.
#include "engine/assets/ContentDatabase.h"
#include "engine/audio/WavFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "src/core/BrokenElem.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/game/GameTypes.h"
#include "src/meta/AppController.h"
#include "src/services/SceneService.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace sb {
namespace {

constexpr double Frame = 1.0 / 60.0;

// The main scene loaded from the repository's content, on a manual clock, without rendering.
struct HeadlessGame {
    ManualClock clock;
    std::unique_ptr<ContentDatabase> content;
    std::unique_ptr<Scene> scene;
    CoreController* core = nullptr;
    AppController* app = nullptr;

    HeadlessGame() {
        Log::SetConsoleEnabled(false);
        RegisterAllTypes();
        Screen::SetSize(540, 960);
        content = std::make_unique<ContentDatabase>(SB_CONTENT_DIR);
        RegisterRenderLoaders(*content);
        RegisterAudioLoaders(*content);
        scene = std::make_unique<Scene>(&clock, "bench");
        SceneService<ContentDatabase>::Provide(*scene, content.get());
        std::string error;
        if (!content->LoadScene("scenes/main", *scene, error))
            throw std::runtime_error(error);
        core = scene->FindComponent<CoreController>();
        app = scene->FindComponent<AppController>();
        Step();
        app->FixSeeds();
    }
    ~HeadlessGame() {
        if (Pooling::PoolsManager* pools = Pooling::PoolsManager::Instance())
            pools->Clear();
        scene.reset();
        Input::Get().Reset();
    }
    void Step() {
        Input::Get().BeginFrame();
        clock.AdvanceReal(Frame);
        scene->Frame(Frame);
    }
    void StepUntilStarted() {
        for (int i = 0; i < 600 && core->CurrentState() != GameState::STARTED; ++i)
            Step();
    }
    // The screen point whose shot meets `target`: a touch sends the ball through what it is on.
    static Vec2 AimAt(const Vec3& target, const Camera& cam) {
        const Vec3 seen = cam.WorldToScreenPoint(target);
        return {seen.x, seen.y};
    }
    // A touch on the live target that stands first, through the real camera: down this frame.
    bool TapFirstTarget() {
        Section* section = core->CurrentSection();
        Camera* cam = Camera::Main(*core->GetScene());
        if (!section || !cam)
            return false;
        for (HitTarget* t : section->Owner().GetComponentsInChildren<HitTarget>()) {
            if (t->Dead() || cam->WorldToScreenPoint(t->Owner().Position()).z <= 0)
                continue;
            Input::Get().PointerDown(AimAt(t->Owner().Position(), *cam));
            return true;
        }
        return false;
    }
    void Release() { Input::Get().PointerUp(Input::Get().MousePosition()); }
};

// The section template with the most targets and pieces: the heaviest to simulate.
AssetRef<SceneObject> HeaviestSection(ContentDatabase& content, const CoreDef& def, std::string& name) {
    AssetRef<SceneObject> best;
    std::size_t bestCount = 0;
    for (const AssetRef<SceneObject>& s : def.GetAllSections()) {
        if (!s)
            continue;
        const std::size_t n = s->GetComponentsInChildren<HitTarget>(true).size() +
                              s->GetComponentsInChildren<BrokenElem>(true).size();
        if (n > bestCount) {
            bestCount = n;
            best = s;
            name = s.Path();
        }
    }
    (void)content;
    return best;
}

// One frame of the heaviest section: eight balls fired at its targets, pieces falling. Every two
// seconds of game time the section is reset and shot at again, outside the timing.
void HeaviestSectionFrame(benchmark::State& state) {
    HeadlessGame game;
    std::string name;
    const AssetRef<SceneObject> heaviest = HeaviestSection(*game.content, *game.core->coreDef, name);
    game.core->CheatInfiniteBalls = true;
    auto prepare = [&] {
        if (heaviest)
            game.core->TestSection(heaviest);
        game.StepUntilStarted();
        for (int i = 0; i < 8; ++i) {
            game.TapFirstTarget();
            game.Step();
            game.Release();
            for (int k = 0; k < 5; ++k)
                game.Step();
        }
    };
    game.core->Go();
    prepare();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 120 == 0) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        game.Step();
    }
    state.SetLabel(name);
}
BENCHMARK(HeaviestSectionFrame)->Unit(benchmark::kMicrosecond);

// The title waiting for a tap: the level warmed up behind the menus, nothing moving but the menus'
// idle motion. What is left is the frame loop's own cost over the whole main scene.
void IdleTitleFrame(benchmark::State& state) {
    HeadlessGame game;
    for (int i = 0; i < 180; ++i)
        game.Step();
    const PhysicsWorld& physics = game.scene->System<PhysicsWorld>();
    const std::uint64_t simulatedBefore = physics.SimulatedSteps();
    for (auto _ : state)
        game.Step();
    // Bullet's steps per frame: none while nothing on the title can move.
    state.counters["simulated_steps"] = static_cast<double>(physics.SimulatedSteps() - simulatedBefore) /
                                        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["components"] = static_cast<double>(game.scene->ComponentCount());
    state.counters["on_update"] = static_cast<double>(game.scene->FrameListSize(FramePhase::UPDATE));
    state.counters["on_late_update"] =
        static_cast<double>(game.scene->FrameListSize(FramePhase::LATE_UPDATE));
    state.counters["on_fixed_update"] =
        static_cast<double>(game.scene->FrameListSize(FramePhase::FIXED_UPDATE));
}
BENCHMARK(IdleTitleFrame)->Unit(benchmark::kMicrosecond);

// Whole attempts at level 0 played by a finger that taps the first standing target twice a
// second, until the level is won or lost. The figure is game time over wall time.
void LevelPlayedHeadless(benchmark::State& state) {
    HeadlessGame game;
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    int won = 0, lost = 0;
    std::size_t componentsAfterFirst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.core->SetCurrentLevelIdx(0, 0);
        game.core->Warmup();
        game.core->Go();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        int frame = 0;
        while (frame < 60 * 300) {
            const GameState s = game.core->CurrentState();
            if (s == GameState::LEVEL_TRANSITION || s == GameState::GAME_OVER)
                break;
            if (frame % 30 == 0 && s == GameState::STARTED)
                game.TapFirstTarget();
            else if (frame % 30 == 1)
                game.Release();
            game.Step();
            ++frame;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        gameSeconds += frame * Frame;
        (game.core->CurrentState() == GameState::LEVEL_TRANSITION ? won : lost) += 1;
        if (won + lost == 1)
            componentsAfterFirst = game.scene->ComponentCount();
    }
    // Pools and clean-ups keep the scene from growing level after level.
    state.counters["components_growth"] =
        static_cast<double>(game.scene->ComponentCount()) - static_cast<double>(componentsAfterFirst);
    // Against wall time, and against the CPU time the level took (the machine may be shared).
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["x_realtime_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["won"] = won;
    state.counters["lost"] = lost;
}
BENCHMARK(LevelPlayedHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
