/*
 * Checks how a sound source starts, advances, pauses and stops, and what its settings do to the
 * mixed output. The first fixture builds short constant-value clips and moves simulated time with
 * Step, at 60 frames a second, so that playback positions can be predicted exactly. The second
 * fixture adds a capturing backend to the scene's audio system, and its tests compare recorded
 * samples with gains worked out by hand. Sources made with playOnAwake are already playing when a
 * test receives them, so later field changes act on a running sound.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/CaptureAudioBackend.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sb::testing {
namespace {

std::shared_ptr<AudioClip> Constant(float value, float seconds, int rate = 1000, int channels = 1) {
    // The frame count is truncated before it is multiplied by the channel count, so the
    // interleaved buffer holds whole frames: 0.5 s at 1000 Hz gives 500 samples in mono and 1000
    // in stereo.
    const auto n =
        static_cast<std::size_t>(seconds * static_cast<float>(rate)) * static_cast<std::size_t>(channels);
    return AudioClip::Create("constant", channels, rate, std::vector<float>(n, value));
}

class AudioSourceTest : public SceneFixture {
protected:
    // The object is inactive while the component is added and filled in, so activation sees the
    // final clip and playOnAwake. Adding the component to an active object would let it wake with
    // neither set.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = true) {
        SceneObject* o = scene->CreateObject("Speaker");
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = AssetRef<AudioClip>(std::move(clip), "audio/test");
        s->playOnAwake = playOnAwake;
        o->SetActive(true);
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysOnActivationAndStopsWhenTheClipWouldEnd) {
    AudioSource* s = MakeSource(Constant(0.5f, 0.5f)); // 30 frames at 60 per second
    EXPECT_TRUE(s->IsPlaying());
    Step(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 29.0f / 60.0f, 1e-4f);
    // The thirtieth step brings the position to 0.5 s, the clip's full length. A finished source
    // reports time 0, not the clip's end.
    Step(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, ARecipeClipIsRenderedWhenItStartsPlayingNotWhenItLoads) {
    auto clip = std::make_shared<AudioClip>();
    clip->recipe.sampleRate = 8000;
    clip->recipe.layers.push_back(SynthLayer{.duration = 0.1f});
    std::string error;
    ASSERT_TRUE(clip->OnLoaded(error)) << error;
    // With playOnAwake off, activation does not start the clip, which leaves Play below as the
    // step that triggers rendering.
    AudioSource* s = MakeSource(clip, false);
    EXPECT_FALSE(clip->Rendered());
    s->Play();
    // The mixer, on its own thread, only ever reads samples already there.
    EXPECT_TRUE(clip->Rendered());
    EXPECT_EQ(clip->Data(), Synthesize(clip->recipe));
}

TEST_F(AudioSourceTest, PitchLoopPauseAndTimeScaleChangeHowLongItPlays) {
    AudioSource* fast = MakeSource(Constant(0.5f, 0.5f));
    fast->pitch = 2;
    AudioSource* looping = MakeSource(Constant(0.5f, 0.5f));
    looping->loop = true;
    AudioSource* paused = MakeSource(Constant(0.5f, 0.5f));
    paused->Pause();
    scene->Time().SetTimeScale(0); // sound, like a device, does not stop for a paused game
    // 15 steps are 0.25 s, and at pitch 2 that uses up the whole 0.5 s clip. The time scale of 0
    // must not hold it back.
    Step(15);
    EXPECT_FALSE(fast->IsPlaying());
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_EQ(paused->PlaybackTime(), 0.0f);
    Step(40);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_NEAR(looping->PlaybackTime(), 55.0f / 60.0f - 0.5f, 1e-3f)
        << "55 frames into a looping 0.5 s clip";
    paused->UnPause();
    // The paused source kept its position at 0, so it needs the full 30 steps after UnPause to
    // reach its end.
    Step(30);
    EXPECT_FALSE(paused->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingReplaysOnlyWithPlayOnAwake) {
    AudioSource* s = MakeSource(Constant(0.5f, 1.0f));
    AudioSource* manual = MakeSource(Constant(0.5f, 1.0f), false);
    EXPECT_FALSE(manual->IsPlaying());
    Step(10);
    s->Owner().SetActive(false);
    manual->Owner().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    manual->Play();
    EXPECT_FALSE(manual->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::WARNING,
                             "An audio source cannot play while it is disabled or its object inactive"));
    // Ten frames had played before the object was switched off, so a resumed sound would report
    // about 0.167 s. The expected 0 shows that reactivation starts the clip afresh.
    s->Owner().SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndASwappedClipEndsTheOldSound) {
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u);

    s->clip = AssetRef<AudioClip>(Constant(0.5f, 1.0f), "a");
    s->Play();
    // Both clips have the same length and contents, so the source has to notice the change by
    // identity. The check comes after one step, which gives the system an update in which to see
    // the new reference.
    s->clip = AssetRef<AudioClip>(Constant(0.5f, 1.0f), "b");
    Step(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheSystem) {
    AudioSource* s = MakeSource(Constant(0.5f, 1.0f));
    AudioSystem& system = scene->System<AudioSystem>();
    EXPECT_EQ(system.PlayingCount(), 1u);
    scene->DestroyImmediate(&s->Owner());
    EXPECT_EQ(system.SourceCount(), 0u);
    // The extra step runs an update after the destruction, when a source pointer still held by the
    // system would be dangling. From here on s must not be used either.
    Step(1);
}

class MixTest : public AudioSourceTest {
protected:
    // Member initialisers run before the constructor body, so capture already exists here although
    // it is declared further down.
    MixTest() { scene->System<AudioSystem>().SetBackend(capture); }
    // Returns the left and right peaks of the newly captured frames alone, because the buffer is
    // cleared first. Samples are interleaved in pairs, so the loop steps by two.
    std::pair<float, float> PeakAfter(int frames) {
        capture->Clear();
        Step(frames);
        float l = 0, r = 0;
        for (std::size_t i = 0; i < capture->Samples().size(); i += 2) {
            l = std::max(l, std::fabs(capture->Samples()[i]));
            r = std::max(r, std::fabs(capture->Samples()[i + 1]));
        }
        return {l, r};
    }
    std::shared_ptr<CaptureAudioBackend> capture = std::make_shared<CaptureAudioBackend>(1000);
};

TEST_F(MixTest, VolumeGroupsPanAndMuteShapeWhatIsHeard) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->parameters = {{"SFXVolume", 0}};
    std::string error;
    ASSERT_TRUE(mixer->OnLoaded(error));
    auto group = std::make_shared<AudioMixerGroup>();
    group->mixer = AssetRef<AudioMixer>(mixer, "audio/mixer");
    group->volumeParameter = "SFXVolume";

    AudioSource* s = MakeSource(Constant(0.8f, 2.0f));
    s->volume = 0.5f;
    s->outputAudioMixerGroup = AssetRef<AudioMixerGroup>(group, "audio/sfx");
    struct Case {
        const char* what;
        std::function<void()> change;
        float left, right;
    };
    // The cases run in order on one source and their changes add up. The base level is 0.8 * 0.5 =
    // 0.4; pan 0.5 halves the left side to 0.2 and leaves the right at 0.4. The last case restores
    // the group, so the silence there must come from mute.
    const Case cases[] = {
        {"volume", [] {}, 0.4f, 0.4f},
        {"pan left", [&] { s->panStereo = -1; }, 0.4f, 0.0f},
        {"half right", [&] { s->panStereo = 0.5f; }, 0.2f, 0.4f},
        {"muted group", [&] { mixer->SetFloat("SFXVolume", -100); }, 0.0f, 0.0f},
        {"group back, source muted", [&] { mixer->SetFloat("SFXVolume", 0), s->mute = true; }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        c.change();
        PeakAfter(1); // the gain glides over one buffer to avoid clicks
        auto [l, r] = PeakAfter(2);
        EXPECT_NEAR(l, c.left, 1e-4f) << c.what;
        EXPECT_NEAR(r, c.right, 1e-4f) << c.what;
    }
}

TEST_F(MixTest, ResamplesPitchesAndClampsTheSum) {
    // 100 ms of 0.7 at 500 Hz, pitched up twice: 50 ms of sound at the backend's 1000 Hz.
    AudioSource* s = MakeSource(Constant(0.7f, 0.1f, 500));
    s->pitch = 2;
    MakeSource(Constant(0.7f, 0.1f, 500))->pitch = 2;
    // Six steps are 0.1 s, or 100 frames at 1000 Hz: about 50 frames of sound, then silence.
    Step(6);
    const auto& out = capture->Samples();
    ASSERT_EQ(capture->Frames(), 100u);
    const auto heard = std::count_if(out.begin(), out.end(), [](float v) { return v != 0; });
    // The count covers both channels, so halving it gives frames. The tolerance of one allows for
    // resampling at the edges.
    EXPECT_NEAR(static_cast<double>(heard) / 2, 50, 1);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f) << "1.4 is clamped";
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(MixTest, StereoClipsKeepTheirSides) {
    std::vector<float> lr;
    for (int i = 0; i < 1000; ++i) {
        lr.push_back(0.3f);
        lr.push_back(-0.6f);
    }
    MakeSource(AudioClip::Create("lr", 2, 1000, lr));
    Step(3);
    ASSERT_GE(capture->Samples().size(), 4u);
    // Indices 2 and 3 are the left and right samples of the second frame. The opposite signs and
    // different sizes would reveal swapped or blended channels.
    EXPECT_FLOAT_EQ(capture->Samples()[2], 0.3f);
    EXPECT_FLOAT_EQ(capture->Samples()[3], -0.6f);
}

TEST_F(MixTest, PlacedSoundsFadeWithDistanceFromTheListener) {
    SceneObject* ears = scene->CreateObject("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(Constant(0.8f, 2.0f));
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->Owner().SetPosition({4, 0, 0}); // to the right, four times the near distance
    PeakAfter(1);
    auto [l, r] = PeakAfter(2);
    // At distance 4 with a near distance of 1 the gain is 1/4, so 0.8 becomes 0.2. The source lies
    // directly to the right, which leaves nothing on the left.
    EXPECT_NEAR(r, 0.2f, 1e-4f);
    EXPECT_NEAR(l, 0.0f, 1e-4f);
}

} // namespace
} // namespace sb::testing
