#pragma once

#include "engine/base/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

enum class SynthWave { SINE, SQUARE, TRIANGLE, SAW, NOISE, BROWN_NOISE };
enum class SynthSweep { LINEAR, EXPONENTIAL };

template <>
const EnumInfo& EnumInfoOf<SynthWave>();
template <>
const EnumInfo& EnumInfoOf<SynthSweep>();

// One voice of a recipe: a wave (or noise) shaped by an ADSR envelope, an optional pitch sweep,
// vibrato and one-pole filters, placed at `start` for `duration` seconds.
struct SynthLayer {
    SynthWave wave = SynthWave::SINE;
    float start = 0;
    float duration = 0.2f;
    float volume = 1;
    // Hz. For noise, a non-zero frequency holds each random value that long (a coarser, grittier noise).
    float frequency = 440;
    float endFrequency = 0; // 0: no sweep
    SynthSweep sweep = SynthSweep::EXPONENTIAL;
    float dutyCycle = 0.5f; // square waves
    // Envelope, seconds: rise to full, fall to the sustain level, hold, then fall to silence at the end.
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.6f; // level, 0..1
    float release = 0.05f;
    // Vibrato: semitones of depth at `vibratoRate` Hz.
    float vibratoRate = 0;
    float vibratoDepth = 0;
    // One-pole filters, Hz; 0 leaves the layer unfiltered. The low-pass cut-off may sweep too.
    float lowPass = 0;
    float lowPassEnd = 0;
    float highPass = 0;
    float pan = 0; // -1 left .. 1 right, stereo clips only
    std::int64_t seed = 1;

    void Reflect(Reflector& r);
};

// A whole sound: layers mixed into one buffer.
struct SynthRecipe {
    std::int32_t sampleRate = 44100;
    std::int32_t channels = 1;
    float length = 0; // seconds; 0 ends with the last layer
    float gain = 1;
    bool normalize = false; // scale so the loudest sample reaches `gain`
    std::vector<SynthLayer> layers;

    void Reflect(Reflector& r);
};

// Longest sound a recipe may ask for; keeps a typo from allocating gigabytes.
inline constexpr float MaxSynthSeconds = 60;

// Checks the recipe; empty when it can be rendered, else the reason.
std::string ValidateRecipe(const SynthRecipe& recipe);
// The sample frames the recipe renders to, without rendering it. The recipe must be valid.
std::size_t SynthesizedFrames(const SynthRecipe& recipe);
// Renders the recipe to interleaved float samples in [-1, 1]. The recipe must be valid.
std::vector<float> Synthesize(const SynthRecipe& recipe);

} // namespace sb
