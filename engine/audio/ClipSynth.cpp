/*
 * Turns a recipe of layers into interleaved samples. ValidateRecipe must accept the recipe first,
 * because the later steps divide by its values and size buffers from them without checking again.
 * Synthesize allocates the whole buffer, RenderLayer adds each layer to it in turn, and the gain
 * and clamp come last, over the sum. Each layer starts its own phase, filters and noise, so layers
 * do not affect one another.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/base/Math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<SynthWave>() {
    // The numbers follow the order of the SynthWave enumerators, so a change to one must be made
    // in the other.
    static const EnumInfo info{
        "SynthWave",
        {{"SINE", 0}, {"SQUARE", 1}, {"TRIANGLE", 2}, {"SAW", 3}, {"NOISE", 4}, {"BROWN_NOISE", 5}}};
    return info;
}

template <>
const EnumInfo& EnumInfoOf<SynthSweep>() {
    static const EnumInfo info{"SynthSweep", {{"LINEAR", 0}, {"EXPONENTIAL", 1}}};
    return info;
}

void SynthLayer::Reflect(Reflector& r) {
    r.Field("wave", wave);
    r.Field("start", start);
    r.Field("duration", duration);
    r.Field("volume", volume);
    r.Field("frequency", frequency);
    r.Field("endFrequency", endFrequency);
    r.Field("sweep", sweep);
    r.Field("dutyCycle", dutyCycle);
    r.Field("attack", attack);
    r.Field("decay", decay);
    r.Field("sustain", sustain);
    r.Field("release", release);
    r.Field("vibratoRate", vibratoRate);
    r.Field("vibratoDepth", vibratoDepth);
    r.Field("lowPass", lowPass);
    r.Field("lowPassEnd", lowPassEnd);
    r.Field("highPass", highPass);
    r.Field("pan", pan);
    r.Field("seed", seed);
}

void SynthRecipe::Reflect(Reflector& r) {
    r.Field("sampleRate", sampleRate);
    r.Field("channels", channels);
    r.Field("length", length);
    r.Field("gain", gain);
    r.Field("normalize", normalize);
    r.Field("layers", layers);
}

namespace {

bool IsNoise(SynthWave w) {
    return w == SynthWave::NOISE || w == SynthWave::BROWN_NOISE;
}

std::string CheckLayer(const SynthLayer& l, float nyquist) {
    const float values[] = {
        l.start,   l.duration,    l.volume,  l.frequency,  l.endFrequency, l.attack,   l.decay, l.sustain,
        l.release, l.vibratoRate, l.lowPass, l.lowPassEnd, l.vibratoDepth, l.highPass, l.pan,   l.dutyCycle};
    // This comes first because comparisons with NaN are false, so NaN would pass the range tests
    // below.
    for (float v : values)
        if (!std::isfinite(v))
            return "every value must be a finite number";
    if (l.duration <= 0)
        return "duration must be above 0";
    if (l.start < 0 || l.start + l.duration > MaxSynthSeconds)
        return fmt::format("the layer must lie within 0 and {} seconds", MaxSynthSeconds);
    if (l.volume < 0)
        return "volume must not be negative";
    if (l.frequency < 0 || l.endFrequency < 0 || l.frequency > nyquist || l.endFrequency > nyquist)
        return fmt::format("frequencies must lie within 0 and {} Hz (half the sample rate)", nyquist);
    if (!IsNoise(l.wave) && l.frequency <= 0)
        return "a tone needs a frequency above 0";
    // Only noise can fail here, since tones without a frequency were refused above. RenderLayer
    // divides the end frequency by the start frequency.
    if (l.sweep == SynthSweep::EXPONENTIAL && l.endFrequency > 0 && l.frequency <= 0)
        return "an exponential sweep needs a start frequency above 0";
    if (l.attack < 0 || l.decay < 0 || l.release < 0)
        return "envelope times must not be negative";
    if (l.sustain < 0 || l.sustain > 1)
        return "sustain is a level within 0 and 1";
    if (l.dutyCycle <= 0 || l.dutyCycle >= 1)
        return "dutyCycle must lie strictly within 0 and 1";
    if (l.vibratoRate < 0 || l.vibratoDepth < 0)
        return "vibrato values must not be negative";
    if (l.lowPass < 0 || l.lowPassEnd < 0 || l.highPass < 0 || l.lowPass > nyquist ||
        l.lowPassEnd > nyquist || l.highPass > nyquist)
        return fmt::format("filter cut-offs must lie within 0 and {} Hz", nyquist);
    if (l.pan < -1 || l.pan > 1)
        return "pan lies within -1 and 1";
    return {};
}

float RecipeLength(const SynthRecipe& recipe) {
    // An explicit length wins even when layers run longer; RenderLayer then cuts them at the
    // buffer's end.
    if (recipe.length > 0)
        return recipe.length;
    float end = 0;
    for (const SynthLayer& l : recipe.layers)
        end = std::max(end, l.start + l.duration);
    return end;
}

// xorshift64*: small, fast and the same on every platform, so a recipe always sounds the same.
struct NoiseSource {
    std::uint64_t state;
    explicit NoiseSource(std::int64_t seed)
        : state(static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        // Xorshift can never leave a state of zero, so every later value would be the same.
        if (state == 0)
            state = 0x2545F4914F6CDD1Dull;
    }
    float Next() { // [-1, 1)
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const std::uint64_t v = state * 0x2545F4914F6CDD1Dull;
        // The shift keeps the top 53 bits, which a double holds exactly; dividing by 2^53 scales
        // them to 0..1 before they are stretched around zero.
        return static_cast<float>(static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0)) * 2.0f - 1.0f;
    }
};

float Envelope(const SynthLayer& l, float t) {
    const float releaseStart = std::max(0.0f, l.duration - l.release);
    // Attack and decay freeze where the release starts, so the release fades from the level
    // reached there. With the default layer it starts at 0.15 s from level 0.6; at 0.175 s half of
    // it remains, squared to 0.25, giving 0.15.
    const float at = std::min(t, releaseStart);
    float level;
    if (l.attack > 0 && at < l.attack) {
        level = at / l.attack;
    } else if (l.decay > 0 && at < l.attack + l.decay) {
        // Halfway through a decay to 0.6, x is 0.5 and the level is 0.6 + 0.4 * 0.25 = 0.7.
        const float x = 1.0f - (at - l.attack) / l.decay;
        level = l.sustain + (1.0f - l.sustain) * x * x; // falls fast, then settles
    } else {
        level = l.sustain;
    }
    if (l.release > 0 && t > releaseStart) {
        const float x = 1.0f - std::min(1.0f, (t - releaseStart) / l.release);
        level *= x * x;
    }
    return level;
}

float OnePoleAlpha(float cutoff, float sampleRate) {
    // The share of the distance to the input that a filter covers per frame: near 0 for low
    // cut-offs, about 0.13 for 1000 Hz at 44100.
    return 1.0f - std::exp(-2.0f * math::Pi * cutoff / sampleRate);
}

void RenderLayer(const SynthLayer& l, const SynthRecipe& recipe, std::vector<float>& out,
                 std::size_t frames) {
    const float sr = static_cast<float>(recipe.sampleRate);
    const auto channels = static_cast<std::size_t>(recipe.channels);
    const auto first = static_cast<std::size_t>(std::llround(static_cast<double>(l.start) * sr));
    // The small subtraction absorbs float error: 0.2f * 44100 is slightly above 8820 and would
    // otherwise round up to 8821 frames. SynthesizedFrames does the same, so both agree.
    const auto count = static_cast<std::size_t>(std::ceil(static_cast<double>(l.duration) * sr - 1e-3));
    // Pan -1 gives gains 1 and 0, the centre about 0.707 each, and 1 gives 0 and 1; the squares
    // sum to 1 throughout.
    const float angle = (l.pan + 1.0f) * math::Pi / 4.0f; // equal-power pan
    const float gains[2] = {channels == 2 ? std::cos(angle) : 1.0f, channels == 2 ? std::sin(angle) : 1.0f};

    // Layers with equal seeds draw the same sequence of values.
    NoiseSource noise(l.seed);
    double phase = 0;
    float held = noise.Next();
    float brown = 0;
    float low = 0, highState = 0;
    const float highAlpha = l.highPass > 0 ? OnePoleAlpha(l.highPass, sr) : 0;

    for (std::size_t i = 0; i < count && first + i < frames; ++i) {
        const float t = static_cast<float>(i) / sr;
        const float u = std::min(1.0f, t / l.duration);
        float freq = l.frequency;
        // Halfway from 400 to 100 Hz, the exponential sweep is at 200 and the linear one at 250.
        if (l.endFrequency > 0) {
            if (l.sweep == SynthSweep::EXPONENTIAL)
                freq = l.frequency * std::pow(l.endFrequency / l.frequency, u);
            else
                freq = l.frequency + (l.endFrequency - l.frequency) * u;
        }
        // The depth is the swing to either side: 12 semitones moves between half and double the
        // frequency.
        if (l.vibratoRate > 0 && l.vibratoDepth > 0)
            freq *= std::exp2(l.vibratoDepth / 12.0f * std::sin(2.0f * math::Pi * l.vibratoRate * t));

        const double previous = phase;
        // Phase counts cycles and accumulates, so a changing frequency bends the wave without a
        // jump; computing it from t times the frequency would not.
        phase += static_cast<double>(freq) / sr;
        const float frac = static_cast<float>(phase - std::floor(phase));
        float s = 0;
        switch (l.wave) {
        case SynthWave::SINE:
            s = std::sin(2.0f * math::Pi * frac);
            break;
        // At a duty cycle of 0.25 the levels are 1.5 for a quarter of the cycle and -0.5 for the
        // rest. Peaks can therefore exceed 1 before the final clamp.
        case SynthWave::SQUARE:
            // Offset so any duty cycle averages to zero: narrow pulses must not push the speaker one way.
            s = frac < l.dutyCycle ? 2.0f * (1.0f - l.dutyCycle) : -2.0f * l.dutyCycle;
            break;
        case SynthWave::TRIANGLE:
            // Runs from -1 at the start of the cycle to 1 at its middle and back.
            s = 1.0f - 4.0f * std::fabs(frac - 0.5f);
            break;
        case SynthWave::SAW:
            s = 2.0f * frac - 1.0f;
            break;
        case SynthWave::NOISE:
            // A new value is drawn when the phase enters another cycle: 4410 Hz at a rate of 44100
            // holds each for about 10 frames. Frequency 0 draws one every frame.
            if (freq <= 0 || std::floor(phase) != std::floor(previous))
                held = noise.Next();
            s = held;
            break;
        case SynthWave::BROWN_NOISE:
            // A leaky sum of noise: the division pulls it back towards zero and keeps it within -1
            // and 1. The layer's frequency has no effect on this wave.
            brown = (brown + 0.02f * noise.Next()) / 1.02f;
            s = brown * 3.5f;
            break;
        }

        if (l.lowPass > 0) {
            // The cut-off can change with u, so its coefficient is worked out per frame, unlike
            // the fixed high-pass one.
            const float cutoff = l.lowPassEnd > 0 ? l.lowPass + (l.lowPassEnd - l.lowPass) * u : l.lowPass;
            low += OnePoleAlpha(cutoff, sr) * (s - low);
            s = low;
        }
        if (l.highPass > 0) {
            // Tracks the slow part of the signal and subtracts it. It works on the low-pass
            // output, so using both leaves a band.
            highState += highAlpha * (s - highState);
            s -= highState;
        }

        // The envelope follows the filters, so their lag does not blur its attack or release.
        const float v = s * l.volume * Envelope(l, t);
        float* frame = &out[(first + i) * channels];
        for (std::size_t c = 0; c < channels; ++c)
            frame[c] += v * gains[c];
    }
}

} // namespace

std::string ValidateRecipe(const SynthRecipe& recipe) {
    if (recipe.sampleRate < 8000 || recipe.sampleRate > 192000)
        return "sampleRate must lie within 8000 and 192000";
    if (recipe.channels != 1 && recipe.channels != 2)
        return "channels must be 1 or 2";
    if (!std::isfinite(recipe.length) || recipe.length < 0 || recipe.length > MaxSynthSeconds)
        return fmt::format("length must lie within 0 and {} seconds", MaxSynthSeconds);
    if (!std::isfinite(recipe.gain) || recipe.gain < 0)
        return "gain must be a number not below 0";
    if (recipe.layers.empty())
        return "a recipe needs at least one layer";
    // Half the sample rate is the highest frequency the samples can represent: 22050 Hz for 44100.
    const float nyquist = static_cast<float>(recipe.sampleRate) / 2.0f;
    // Stops at the first faulty layer and names it by its index from 0, as in "layers/2: volume
    // must not be negative".
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        if (std::string why = CheckLayer(recipe.layers[i], nyquist); !why.empty())
            return fmt::format("layers/{}: {}", i, why);
    return {};
}

std::size_t SynthesizedFrames(const SynthRecipe& recipe) {
    const float length = RecipeLength(recipe);
    return static_cast<std::size_t>(
        std::ceil(static_cast<double>(length) * static_cast<double>(recipe.sampleRate) - 1e-3));
}

std::vector<float> Synthesize(const SynthRecipe& recipe) {
    const std::size_t frames = SynthesizedFrames(recipe);
    std::vector<float> out(frames * static_cast<std::size_t>(recipe.channels), 0.0f);
    for (const SynthLayer& layer : recipe.layers)
        RenderLayer(layer, recipe, out, frames);

    float scale = recipe.gain;
    if (recipe.normalize) {
        float peak = 0;
        for (float s : out)
            peak = std::max(peak, std::fabs(s));
        // With gain 0.8 and a peak of 1.6 the scale is 0.5. A silent mix has no peak to divide by
        // and stays silent.
        scale = peak > 0 ? recipe.gain / peak : 0.0f;
    }
    // Overlapping layers or a gain above 1 can pass full scale; the excess is cut off flat.
    for (float& s : out)
        s = std::clamp(s * scale, -1.0f, 1.0f);
    return out;
}

} // namespace sb
