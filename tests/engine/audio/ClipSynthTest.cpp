/*
 * Checks that sound recipes are validated, turned into samples and loaded from content files as
 * expected. Most tests start from a plain tone with a flat envelope, change a few fields, and
 * measure the result by its peak level, sign changes or length. The last tests go through the
 * content database, where a clip answers questions about its length and format from the recipe and
 * renders its samples when they are first read.
 */
#include "engine/audio/ClipSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTypes.h"
#include "tests/engine/audio/TempContent.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace sb::testing {
namespace {

// Zero attack, decay and release with sustain at 1 hold the envelope at full level, so the samples
// show the bare wave. At 8000 Hz, times convert easily: 0.1 s is 800 samples, and the highest
// allowed frequency is 4000 Hz.
SynthRecipe Tone(SynthWave wave, float frequency, float duration) {
    SynthRecipe r;
    r.sampleRate = 8000;
    SynthLayer l;
    l.wave = wave;
    l.frequency = frequency;
    l.duration = duration;
    l.attack = 0;
    l.decay = 0;
    l.sustain = 1;
    l.release = 0;
    r.layers.push_back(l);
    return r;
}

// Compares neighbours within [from, to) and treats zero as positive, so a wave touching zero from
// above adds no crossing. The end is not checked against the size: callers must keep it within the
// vector.
int SignChanges(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++n;
    return n;
}

// The end is limited to the vector's size, so a caller may pass a generous bound, such as 2000 for
// a clip of 1600 samples.
float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(ClipSynth, RecipesThatCannotBeRenderedSayWhy) {
    struct Case {
        const char* what;
        void (*edit)(SynthRecipe&);
        const char* message;
    };
    // Every edit spoils one thing in an otherwise valid 0.1 s tone. For example, a start of 59.95
    // s puts the layer's end at 60.05 s, just past the limit. A rate of 100 would also make the
    // 440 Hz tone too high, yet the rate message is expected, so recipe-wide checks must come
    // before those on layers.
    const Case cases[] = {
        {"no layers", [](SynthRecipe& r) { r.layers.clear(); }, "a recipe needs at least one layer"},
        {"rate", [](SynthRecipe& r) { r.sampleRate = 100; }, "sampleRate must lie within 8000 and 192000"},
        {"channels", [](SynthRecipe& r) { r.channels = 3; }, "channels must be 1 or 2"},
        {"length", [](SynthRecipe& r) { r.length = 61; }, "length must lie within 0 and 60 seconds"},
        {"duration", [](SynthRecipe& r) { r.layers[0].duration = 0; }, "layers/0: duration must be above 0"},
        {"too long", [](SynthRecipe& r) { r.layers[0].start = 59.95f; },
         "layers/0: the layer must lie within 0 and 60 seconds"},
        {"tone without pitch", [](SynthRecipe& r) { r.layers[0].frequency = 0; },
         "layers/0: a tone needs a frequency above 0"},
        {"above nyquist", [](SynthRecipe& r) { r.layers[0].endFrequency = 5000; },
         "layers/0: frequencies must lie within 0 and 4000 Hz (half the sample rate)"},
        {"sustain", [](SynthRecipe& r) { r.layers[0].sustain = 1.5f; },
         "layers/0: sustain is a level within 0 and 1"},
        {"duty", [](SynthRecipe& r) { r.layers[0].dutyCycle = 1; },
         "layers/0: dutyCycle must lie strictly within 0 and 1"},
        {"nan", [](SynthRecipe& r) { r.layers[0].volume = std::nanf(""); },
         "layers/0: every value must be a finite number"},
    };
    for (const Case& c : cases) {
        SynthRecipe r = Tone(SynthWave::SINE, 440, 0.1f);
        c.edit(r);
        EXPECT_EQ(ValidateRecipe(r), c.message) << c.what;
    }
    // An empty message means the recipe is valid. This confirms that the unedited tone passes, so
    // the failures above come from the edits.
    EXPECT_EQ(ValidateRecipe(Tone(SynthWave::SINE, 440, 0.1f)), "");
    SynthRecipe noise = Tone(SynthWave::NOISE, 0, 0.1f);
    EXPECT_EQ(ValidateRecipe(noise), "") << "noise needs no pitch";
}

TEST(ClipSynth, TonesHaveTheirPitchLengthAndWave) {
    const auto sine = Synthesize(Tone(SynthWave::SINE, 100, 1.0f));
    ASSERT_EQ(sine.size(), 8000u);
    EXPECT_NEAR(SignChanges(sine, 0, sine.size()), 200, 2); // two crossings per period
    EXPECT_NEAR(Peak(sine, 0, sine.size()), 1.0f, 1e-3f);

    const auto square = Synthesize(Tone(SynthWave::SQUARE, 100, 1.0f));
    EXPECT_TRUE(std::all_of(square.begin(), square.end(), [](float s) { return std::fabs(s) == 1.0f; }));
    EXPECT_NEAR(SignChanges(square, 0, square.size()), 200, 2);

    // An octave sweep: the second half crosses zero about twice as often as the first.
    SynthRecipe sweep = Tone(SynthWave::SINE, 100, 1.0f);
    sweep.layers[0].endFrequency = 400;
    const auto swept = Synthesize(sweep);
    const int early = SignChanges(swept, 0, 800);    // 0.0..0.1 s, about 107 Hz
    const int late = SignChanges(swept, 7200, 8000); // 0.9..1.0 s, about 373 Hz
    // The two rates follow 100 * 4^t at t = 0.05 and t = 0.95, and 373 / 107 is about 3.5. The
    // early window holds only some 21 crossings, so a miscount of one shifts the ratio noticeably,
    // hence the wide tolerance.
    EXPECT_NEAR(static_cast<float>(late) / static_cast<float>(early), 3.5f, 0.5f);
}

TEST(ClipSynth, EnvelopeRisesDecaysToSustainAndReleasesToSilence) {
    // A square wave has constant magnitude, so its peak in a window is the envelope level there.
    // In samples, the attack covers 0 to 800, the decay runs to 1600, the sustain to 6400 and the
    // release to 8000. The release lies inside the layer's duration and does not lengthen it.
    SynthRecipe r = Tone(SynthWave::SQUARE, 200, 1.0f);
    SynthLayer& l = r.layers[0];
    l.attack = 0.1f;
    l.decay = 0.1f;
    l.sustain = 0.5f;
    l.release = 0.2f;
    const auto s = Synthesize(r);
    EXPECT_LT(Peak(s, 0, 80), 0.11f);              // first 10 ms of a 100 ms attack
    EXPECT_NEAR(Peak(s, 760, 800), 1.0f, 0.06f);   // end of the attack
    EXPECT_NEAR(Peak(s, 2400, 4800), 0.5f, 1e-3f); // sustaining
    // A straight ramp from 0.5 would still stand at 0.0125 at sample 7960, so this bound asks for
    // a release that falls faster than that.
    EXPECT_LT(Peak(s, 7960, 8000), 0.01f);         // released at the very end
    EXPECT_GT(Peak(s, 6400, 6480), 0.4f);          // the release has only just begun
}

TEST(ClipSynth, LayersStartWhereTheySayAndTheClipEndsWithTheLast) {
    SynthRecipe r = Tone(SynthWave::SQUARE, 200, 0.1f);
    SynthLayer second = r.layers[0];
    second.start = 0.3f;
    second.volume = 0.5f;
    r.layers.push_back(second);
    const auto s = Synthesize(r);
    ASSERT_EQ(s.size(), 3200u); // 0.4 s
    // The first layer ends at sample 800 and the second begins at 0.3 s, sample 2400. The gap must
    // be exact silence.
    EXPECT_EQ(Peak(s, 800, 2400), 0.0f);
    EXPECT_FLOAT_EQ(Peak(s, 2400, 3200), 0.5f);

    r.length = 0.2f; // an explicit length cuts the later layer off
    EXPECT_EQ(Synthesize(r).size(), 1600u);
}

TEST(ClipSynth, GainNormalisationPanAndSeedsAreHonoured) {
    SynthRecipe r = Tone(SynthWave::SINE, 300, 0.2f);
    r.layers[0].volume = 0.2f;
    r.normalize = true;
    r.gain = 0.8f;
    // Normalising makes the gain the final peak, whatever the layer's volume: 0.2 is raised to
    // 0.8.
    EXPECT_NEAR(Peak(Synthesize(r), 0, 2000), 0.8f, 1e-4f);

    r.normalize = false;
    r.gain = 10; // loud layers are clamped, never wrapped
    // Without normalising, 0.2 * 10 would reach 2, so the clamp decides the peak.
    EXPECT_FLOAT_EQ(Peak(Synthesize(r), 0, 2000), 1.0f);

    SynthRecipe stereo = Tone(SynthWave::SQUARE, 300, 0.1f);
    stereo.channels = 2;
    stereo.layers[0].pan = -1;
    const auto s = Synthesize(stereo);
    float left = 0, right = 0;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        left = std::max(left, std::fabs(s[i]));
        right = std::max(right, std::fabs(s[i + 1]));
    }
    // A hard pan leaves the near side at full level, with no reduction to even out loudness.
    EXPECT_NEAR(left, 1.0f, 1e-5f);
    EXPECT_NEAR(right, 0.0f, 1e-5f);

    SynthRecipe noise = Tone(SynthWave::NOISE, 0, 0.1f);
    const auto a = Synthesize(noise);
    EXPECT_EQ(a, Synthesize(noise)) << "the same recipe always sounds the same";
    noise.layers[0].seed = 2;
    EXPECT_NE(a, Synthesize(noise));
}

TEST(ClipSynth, FiltersTakeTheEdgeOffNoise) {
    SynthRecipe r = Tone(SynthWave::NOISE, 0, 0.5f);
    const auto raw = Synthesize(r);
    r.layers[0].lowPass = 200;
    const auto dull = Synthesize(r);
    // Roughness is the mean jump between neighbouring samples. Noise jumps widely from one sample
    // to the next, and a low-pass filter smooths those jumps, so the filtered value must fall
    // below a fifth of the raw one.
    auto roughness = [](const std::vector<float>& s) {
        double sum = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            sum += std::fabs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    EXPECT_LT(roughness(dull), roughness(raw) * 0.2);
}

TEST(ClipSynth, TheFrameCountIsKnownBeforeRendering) {
    SynthRecipe stereo = Tone(SynthWave::SINE, 300, 0.3f);
    stereo.channels = 2;
    stereo.sampleRate = 22050;
    SynthRecipe padded = Tone(SynthWave::SAW, 200, 0.1f);
    padded.length = 0.4f;
    SynthRecipe late = Tone(SynthWave::TRIANGLE, 500, 0.05f);
    late.layers[0].start = 0.21f;
    // The recipes cover a stereo clip at another rate, a length beyond the last layer, and a late
    // start. The late one ends at 0.26 s, or 2080 frames. Counting and rendering must round such
    // products alike, or the predicted size would be wrong.
    for (const SynthRecipe& r : {Tone(SynthWave::SQUARE, 400, 0.25f), stereo, padded, late}) {
        ASSERT_EQ(ValidateRecipe(r), "");
        // The prediction counts frames while the rendered vector holds interleaved samples, hence
        // the factor for channels.
        EXPECT_EQ(SynthesizedFrames(r) * static_cast<std::size_t>(r.channels), Synthesize(r).size());
    }
}

TEST(ClipSynth, ClipFilesAreRenderedWhenTheirSamplesAreFirstRead) {
    RegisterAudioTypes();
    TempContent content;
    content.Write("audio/beep.json", R"({"type": "AudioClip", "sampleRate": 8000, "layers": [
        {"wave": "SQUARE", "frequency": 400, "duration": 0.25, "attack": 0, "decay": 0, "sustain": 1,
         "release": 0}]})");
    auto clip = content.db->Load<AudioClip>("audio/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Samples(), 2000u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    // The queries above must work from the recipe alone: 0.25 s at 8000 Hz is 2000 samples, known
    // without rendering.
    EXPECT_FALSE(clip->Rendered());
    // This renders a separate copy from the recipe and leaves the clip itself unrendered, so the
    // next read is still the first.
    const std::vector<float> expected = Synthesize(clip->recipe);
    // The first read of a sample renders the whole clip.
    EXPECT_EQ(clip->Sample(100, 0), expected[100]);
    EXPECT_TRUE(clip->Rendered());
    EXPECT_EQ(clip->Data(), expected);
    EXPECT_EQ(clip->Samples(), 2000u);

    content.Write("audio/bad.json", R"({"type": "AudioClip", "layers": [{"duration": -1}]})");
    std::string error;
    EXPECT_FALSE(content.db->LoadAsset("audio/bad", typeid(AudioClip), &AudioClip::StaticType(), error));
    // The message joins the file, the place in the JSON and the validator's own text. A failed
    // recipe check is reported at the root, "/", whereas the unknown field below is reported at
    // its exact position.
    EXPECT_EQ(error, "audio/bad.json: /: layers/0: duration must be above 0");

    // A misspelt field has to fail the load. If it were ignored, the layer would quietly play at
    // its default frequency.
    content.Write("audio/typo.json", R"({"type": "AudioClip", "layers": [{"frequncy": 300}]})");
    EXPECT_FALSE(content.db->LoadAsset("audio/typo", typeid(AudioClip), &AudioClip::StaticType(), error));
    EXPECT_EQ(error, "audio/typo.json: /layers/0/frequncy: unknown field 'frequncy'");
}

TEST(ClipSynth, TheGamesOwnSoundsAllLoad) {
    RegisterAudioTypes();
    ContentDatabase db(SB_CONTENT_DIR);
    const auto clips = db.List("audio/sfx");
    // An empty listing would let the loop below pass without checking a single clip.
    ASSERT_FALSE(clips.empty());
    for (const std::string& path : clips) {
        std::string error;
        auto asset = db.LoadAsset(path, typeid(AudioClip), &AudioClip::StaticType(), error);
        ASSERT_TRUE(asset) << error;
        // The raw pointer borrows from asset, which must stay in scope while the clip is used.
        auto* clip = static_cast<AudioClip*>(asset.get());
        EXPECT_GT(clip->Length(), 0.02f) << path;
        EXPECT_LT(clip->Length(), 3.0f) << path;
        // Reading the data renders the clip, so this also runs the synthesiser over each listed
        // sound.
        EXPECT_GT(Peak(clip->Data(), 0, clip->Data().size()), 0.1f) << path << " is too quiet to hear";
    }
    for (const char* group : {"audio/mixer/sfx", "audio/mixer/music"}) {
        auto g = db.Load<AudioMixerGroup>(group);
        ASSERT_TRUE(g) << group;
        // A group with zero gain would silence whatever is routed through it, even though every
        // clip passed the checks above.
        EXPECT_GT(g->Gain(), 0.0f) << group;
    }
}

} // namespace
} // namespace sb::testing
