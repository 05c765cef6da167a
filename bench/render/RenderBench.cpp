// What a frame costs the renderer: CPU time to cull, sort, batch and submit 1,000 objects (headless
// and through OpenGL ES on llvmpipe), and whole frames of the main scene's lane offscreen.
#include "engine/assets/ContentDatabase.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

namespace sb {
namespace {

constexpr int Width = 540, Height = 960;

GlWindow* Window() {
    static std::unique_ptr<GlWindow> window = [] {
        WindowSettings s;
        s.width = Width;
        s.height = Height;
        s.offscreen = true;
        std::string error;
        auto w = GlWindow::Open(s, error);
        return w;
    }();
    return window.get();
}

// A screen of objects: a grid of boxes and balls in four colours in front of a camera, a sun with
// shadows and a sky.
struct Crowd {
    ManualClock clock;
    Scene scene{&clock};
    std::vector<SceneObject*> objects;

    // `balls` mixes spheres (about 1,000 triangles each) in with the boxes (12 each); `ballLod` gives
    // them the game's balls' lighter mesh when small on screen, and no shadow when smaller still.
    Crowd(int count, bool balls, bool ballLod = false) {
        auto low = std::make_shared<Mesh>();
        low->primitive = PrimitiveType::SPHERE;
        low->detail = 0.375f;
        std::string error;
        low->OnLoaded(error);
        Screen::SetSize(Width, Height);
        SceneObject* cam = scene.CreateObject("Camera");
        cam->SetPosition({0, 12, -30});
        cam->SetEulerAngles({15, 0, 0});
        cam->AddComponent<Camera>()->clearFlags = CameraClear::SKYBOX;
        SceneObject* sun = scene.CreateObject("Sun");
        sun->SetEulerAngles({50, -30, 0});
        sun->AddComponent<DirectionalLight>();
        auto* settings = scene.CreateObject("Lighting")->AddComponent<RenderSettings>();
        auto sky = std::make_shared<Material>();
        sky->shader = "Sky";
        settings->SetSkyMaterial(sky);
        std::vector<std::shared_ptr<Material>> materials;
        for (Color c : {Color{0.9f, 0.3f, 0.3f, 1}, Color{0.3f, 0.5f, 0.9f, 1}, Color{0.95f, 0.75f, 0.2f, 1},
                        Color{0.4f, 0.8f, 0.4f, 1}}) {
            auto m = std::make_shared<Material>();
            m->color = c;
            materials.push_back(m);
        }
        for (int i = 0; i < count; ++i) {
            SceneObject* o = scene.CreateObject("Object");
            o->SetPosition({(static_cast<float>(i % 20) - 9.5f) * 0.9f,
                            static_cast<float>((i / 20) % 8) * 1.2f, static_cast<float>(i / 160) * 3.0f});
            o->SetLocalScale(Vec3(0.8f));
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMesh(Mesh::Primitive(balls && i % 2 ? PrimitiveType::SPHERE : PrimitiveType::CUBE));
            r->SetSharedMaterial(materials[static_cast<std::size_t>(i / 2) % materials.size()]);
            if (balls && ballLod && i % 2) {
                r->lodMesh = AssetRef<Mesh>(low, "");
                r->lodScreenSize = 0.05f;
                r->shadowMinScreenSize = 0.012f;
            }
            objects.push_back(o);
        }
    }
};

void ReportStats(benchmark::State& state, const RenderStats& s) {
    state.counters["drawCalls"] = static_cast<double>(s.drawCalls);
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["visible"] = static_cast<double>(s.visibleObjects);
}

// Cull, sort, batch and count: the engine's share of submitting a frame.
void BM_SubmitFrameHeadless(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), state.range(1) != 0);
    RenderSystem& rs = crowd.scene.System<RenderSystem>();
    RenderFrame frame;
    for (auto _ : state)
        rs.BuildFrame(frame);
    ReportStats(state, frame.stats);
}
BENCHMARK(BM_SubmitFrameHeadless)
    ->ArgNames({"objects", "balls"})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

// The same with every object moving each frame, so every world matrix is computed again.
void BM_SubmitFrameHeadlessMoving(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), true);
    RenderSystem& rs = crowd.scene.System<RenderSystem>();
    RenderFrame frame;
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (SceneObject* o : crowd.objects)
            o->SetLocalEulerAngles({0, t * 90.0f, 0});
        rs.BuildFrame(frame);
    }
    ReportStats(state, frame.stats);
}
BENCHMARK(BM_SubmitFrameHeadlessMoving)->ArgName("objects")->Arg(1000)->Unit(benchmark::kMillisecond);

// Submitting through OpenGL ES: the CPU time of the render call, the GPU's work waited for outside it.
// llvmpipe shades vertices on the calling thread, and sampling the shadow map waits for it to be
// rasterised, so its share shows here; boxes alone without shadows come closest to submission itself.
void BM_SubmitFrameGl(benchmark::State& state) {
    if (!Window()) {
        state.SkipWithError("no GL ES 3 context offscreen");
        return;
    }
    Crowd crowd(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(1) == 2);
    if (state.range(2) == 0)
        crowd.scene.FindComponent<DirectionalLight>()->shadows = LightShadows::NONE;
    auto backend = std::make_shared<GlBackend>(std::filesystem::path(SB_CONTENT_DIR) / "shaders");
    backend->SetTargetSize(Width, Height);
    RenderSystem& rs = crowd.scene.System<RenderSystem>();
    rs.SetBackend(backend);
    rs.Render();
    glFinish();
    for (auto _ : state) {
        rs.Render();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    ReportStats(state, backend->LastStats());
    rs.SetBackend(nullptr);
}
BENCHMARK(BM_SubmitFrameGl)
    ->ArgNames({"objects", "balls", "shadows"})
    ->Args({1000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 2, 1}) // balls with the game's level of detail and shadow cut-off
    ->Unit(benchmark::kMillisecond);

// Whole frames of the main scene's lane at 540 x 960 on llvmpipe, finished and presented.
void BM_MainSceneFrameGl(benchmark::State& state) {
    if (!Window()) {
        state.SkipWithError("no GL ES 3 context offscreen");
        return;
    }
    Screen::SetSize(Width, Height);
    RegisterRenderTypes();
    ContentDatabase db(SB_CONTENT_DIR);
    RegisterRenderLoaders(db);
    std::string error;
    auto lane = db.LoadTemplate("templates/scenery/lane", error);
    if (!lane) {
        state.SkipWithError(error.c_str());
        return;
    }
    ManualClock clock;
    Scene scene(&clock);
    scene.Instantiate(*lane);
    auto backend = std::make_shared<GlBackend>(db.Root() / "shaders");
    backend->SetTargetSize(Width, Height);
    scene.System<RenderSystem>().SetBackend(backend);
    for (auto _ : state) {
        scene.Frame(1.0 / 60.0);
        Window()->Present();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReportStats(state, backend->LastStats());
    scene.System<RenderSystem>().SetBackend(nullptr);
}
BENCHMARK(BM_MainSceneFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace sb

BENCHMARK_MAIN();
