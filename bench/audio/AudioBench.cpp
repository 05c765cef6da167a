// What sound and animation cost a frame: mixing voices, rendering a recipe, stepping animators.
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace sb {
namespace {

// One 60 fps frame of 48 kHz stereo (800 frames) mixed from N voices at assorted pitches.
void MixVoices(benchmark::State& state) {
    ManualClock clock;
    Scene scene(&clock);
    auto clip = AudioClip::Create("tone", 1, 44100, std::vector<float>(44100 * 10, 0.25f));
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        auto* s = scene.CreateObject("Voice")->AddComponent<AudioSource>();
        s->clip = AssetRef<AudioClip>(clip, "audio/tone");
        s->loop = true;
        s->pitch = 0.5f + 0.05f * static_cast<float>(i % 20);
        s->Play();
    }
    AudioSystem& system = scene.System<AudioSystem>();
    std::vector<float> out(800 * 2);
    for (auto _ : state) {
        system.Mix(out.data(), 800, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * voices * 800);
}
BENCHMARK(MixVoices)->Arg(1)->Arg(8)->Arg(32);

// Rendering the explosion-sized recipe a content load costs: four layers over 1.2 s.
void SynthesizeRecipe(benchmark::State& state) {
    SynthRecipe r;
    for (int i = 0; i < 4; ++i) {
        SynthLayer l;
        l.wave = i % 2 ? SynthWave::NOISE : SynthWave::SINE;
        l.frequency = 80.0f * static_cast<float>(i + 1);
        l.duration = 1.2f;
        l.lowPass = 1500;
        r.layers.push_back(l);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Synthesize(r));
}
BENCHMARK(SynthesizeRecipe);

void EvaluateCurve(benchmark::State& state) {
    AnimationCurve c;
    for (int i = 0; i < 8; ++i)
        c.AddKey({static_cast<float>(i), static_cast<float>(i * i % 5), 0.5f, -0.5f});
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Evaluate(t));
        t = t > 7 ? 0 : t + 0.013f;
    }
}
BENCHMARK(EvaluateCurve);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
