// What a launch costs until the title takes a tap: the game assembled, its main scene loaded and its
// first frame run, headless and in an offscreen window with the GL ES renderer (llvmpipe here). Each
// run is a first launch: a content database of its own and an empty data folder.
#include "engine/assets/ContentDatabase.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "src/game/GameAssembly.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace sb {
namespace {

constexpr int Width = 540, Height = 960;
constexpr double Frame = 1.0 / 60.0;

std::filesystem::path FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shatterbox-launch-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

GameAssemblySettings Settings(const std::filesystem::path& dataFolder) {
    GameAssemblySettings settings;
    settings.contentDir = SB_CONTENT_DIR;
    settings.width = Width;
    settings.height = Height;
    settings.dataFolder = dataFolder;
    return settings;
}

// One launch to the title: the assembly, its scene and the first frame; with a window, the window opened
// (offscreen) and its renderer made after the scene loaded, as the desktop program does, and the
// first frame drawn, presented and finished by the GPU.
bool Launch(benchmark::State& state, bool window) {
    state.PauseTiming();
    const std::filesystem::path data = FreshDataFolder();
    state.ResumeTiming();
    bool ok = true;
    {
        GameAssembly game(Settings(data));
        std::string error;
        std::unique_ptr<GlWindow> device;
        std::shared_ptr<GlBackend> backend;
        if (!game.LoadScene(error)) {
            state.SkipWithError(error.c_str());
            ok = false;
        } else if (window) {
            WindowSettings settings;
            settings.width = Width;
            settings.height = Height;
            settings.offscreen = true;
            device = GlWindow::Open(settings, error);
            if (!device) {
                state.SkipWithError(("no GL ES 3 context offscreen: " + error).c_str());
                ok = false;
            } else {
                backend = std::make_shared<GlBackend>(game.Content().Root() / "shaders");
                int w = 0, h = 0;
                device->DrawableSize(w, h);
                Screen::SetSize(w, h);
                backend->SetTargetSize(w, h);
                game.GetScene().System<RenderSystem>().SetBackend(backend);
            }
        }
        if (ok) {
            game.Frame(Frame);
            if (device) {
                device->Present();
                glFinish();
            }
        }
        state.PauseTiming();
        // The renderer's GL objects go while their context still exists.
        game.GetScene().System<RenderSystem>().SetBackend(nullptr);
        game.GetScene().System<RenderSystem>().SetTextureBackend(nullptr);
        backend.reset();
        device.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    state.ResumeTiming();
    return ok;
}

void HeadlessLaunch(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state)
        if (!Launch(state, false))
            break;
}
void WindowLaunch(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state)
        if (!Launch(state, true))
            break;
}
// A player's launch is the process's first: no font, shader or type met before. Run each of these in
// a process of its own (--benchmark_filter=FirstHeadlessLaunch) a few times and take the median.
BENCHMARK(HeadlessLaunch)
    ->Name("FirstHeadlessLaunch")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(WindowLaunch)
    ->Name("FirstWindowLaunch")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// Launches after the first in one process: what the content and the scene cost without the
// process's one-time work.
BENCHMARK(HeadlessLaunch)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->UseRealTime();
BENCHMARK(WindowLaunch)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->UseRealTime();

} // namespace
} // namespace sb

BENCHMARK_MAIN();
