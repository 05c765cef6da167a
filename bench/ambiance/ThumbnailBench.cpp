// What a cannon skin's thumbnail costs: the real cannon template and balls of a content skin drawn
// at 160 x 160 (twice that, averaged down) on llvmpipe and read back, one and all ten skins.
#include "engine/assets/ContentDatabase.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "src/ambiance/CannonSkinThumbnails.h"
#include "src/game/GameTypes.h"
#include "src/meta/MetaDef.h"
#include "src/services/SceneService.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace sb {
namespace {

// An offscreen context, the content, and a scene holding the thumbnails component on that device.
struct Studio {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<ContentDatabase> content;
    ManualClock clock;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<GlBackend> backend;
    std::shared_ptr<MetaDef> meta;
    CannonSkinThumbnails* thumbnails = nullptr;
    std::string error;

    Studio() {
        Log::SetConsoleEnabled(false);
        RegisterAllTypes();
        Screen::SetSize(540, 960);
        WindowSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.offscreen = true;
        window = GlWindow::Open(settings, error);
        if (!window)
            return;
        content = std::make_unique<ContentDatabase>(SB_CONTENT_DIR);
        RegisterRenderLoaders(*content);
        meta = content->Load<MetaDef>("defs/meta");
        scene = std::make_unique<Scene>(&clock, "bench");
        SceneService<ContentDatabase>::Provide(*scene, content.get());
        backend = std::make_shared<GlBackend>(content->Root() / "shaders");
        scene->System<RenderSystem>().SetTextureBackend(backend);
        thumbnails = scene->CreateObject("Thumbnails")->AddComponent<CannonSkinThumbnails>();
        thumbnails->ballTemplate = AssetRef<SceneObject>(content->LoadTemplate("templates/balls/ball"), "");
        if (!meta || meta->cannonSkins.size() < 10)
            error = "the content lists fewer than ten cannon skins";
    }
    ~Studio() {
        if (scene)
            scene->System<RenderSystem>().SetTextureBackend(nullptr);
        scene.reset();
        backend.reset();
    }
};

void BM_CannonThumbnail160(benchmark::State& state) {
    Studio studio;
    if (!studio.error.empty() || !studio.thumbnails) {
        state.SkipWithError(studio.error.c_str());
        return;
    }
    const CannonSkinDef& skin = *studio.meta->cannonSkins[4];
    studio.thumbnails->Render(skin); // shaders and meshes reach the device once
    for (auto _ : state)
        benchmark::DoNotOptimize(studio.thumbnails->Render(skin));
}
BENCHMARK(BM_CannonThumbnail160)->Unit(benchmark::kMillisecond)->UseRealTime();

// All ten skins from a cold device, as at start-up: the first picture also uploads meshes and builds
// the picture's framebuffer.
void BM_TenCannonThumbnailsCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto studio = std::make_unique<Studio>();
        if (!studio->error.empty() || !studio->thumbnails) {
            state.SkipWithError(studio->error.c_str());
            return;
        }
        state.ResumeTiming();
        for (std::size_t i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(studio->thumbnails->Render(*studio->meta->cannonSkins[i]));
        state.PauseTiming();
        studio.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenCannonThumbnailsCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
