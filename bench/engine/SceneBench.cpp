// The frame loop's own costs: dispatching Update, instantiating templates, an empty frame.
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace sb {
namespace {

// Update does almost nothing, so the timings show the engine's dispatch and not the component's
// work. The target field gives templates a reference between their own objects.
class Counter final : public Component {
    SB_OBJECT(Counter, Component)
public:
    int ticks = 0;
    float speed = 1;
    Ref<SceneObject> target;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("speed", speed);
        r.Field("target", target);
    }

protected:
    void Update() override { ++ticks; }
};

// Update calls over 10,000 components; the figure to read is time per component.
void UpdateDispatch(benchmark::State& state) {
    // The scene keeps a pointer to the clock, so the clock is declared first and destroyed last.
    ManualClock clock;
    Scene scene(&clock);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        scene.CreateObject("O")->AddComponent<Counter>();
    // This frame runs before the timed loop, keeping one-time start-up work out of the figure.
    scene.Frame(1.0 / 60); // everything starts
    for (auto _ : state)
        scene.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
    // kIsRate divides the count by the time and kInvert flips it into seconds per update:
    // 1,000,000 updates in 5 ms give 5e-9, which the console prints as 5n.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A 50-object template: a root, 7 groups of 7 children, each with a component that points inside.
void Instantiate50(benchmark::State& state) {
    ManualClock clock;
    Scene scene(&clock);
    SceneObject tmpl("Root");
    tmpl.AddComponent<Counter>();
    // Each group holds 6 pieces, so the total is 1 + 7 + 42 = 50 objects, each with a Counter.
    for (int g = 0; g < 7; ++g) {
        SceneObject* group = tmpl.AttachChild(std::make_unique<SceneObject>("Group"));
        group->AddComponent<Counter>()->target = Ref<SceneObject>(&tmpl);
        for (int c = 0; c < 6; ++c)
            group->AttachChild(std::make_unique<SceneObject>("Piece"))->AddComponent<Counter>()->target =
                Ref<SceneObject>(group);
    }
    for (auto _ : state) {
        SceneObject* copy = scene.Instantiate(tmpl);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy is left out of the timing, and doing it every time keeps the scene
        // from growing between iterations.
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(Instantiate50)->Unit(benchmark::kMicrosecond);

// With no objects in the scene, this is the fixed cost that the other frame timings include.
void EmptyFrame(benchmark::State& state) {
    ManualClock clock;
    Scene scene(&clock);
    for (auto _ : state)
        scene.Frame(1.0 / 60);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
