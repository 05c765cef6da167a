/*
 * Checks how the audio manager mutes through mixer parameters and how it moves from one music
 * source to the next. The fixture gives it a mixer with two volumes and makes silent-until-asked
 * sources, so a change in IsPlaying() comes from the manager. Fades advance with the frames: the
 * tests call Step() with a number of frames and compare volumes part of the way and after the end.
 * The expected values rest on 60 frames a second.
 */
#include "src/toolkit/audio/AudioManager.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

class AudioManagerTest : public SceneFixture {
protected:
    AudioManagerTest() {
        // Both parameters start at 0, the value that the tests expect for an unmuted channel. They
        // are filled in before OnLoaded(), so the mixer has both names when it finishes loading.
        mixer->parameters = {{"SFXVolume", 0}, {"MusicVolume", 0}};
        std::string error;
        mixer->OnLoaded(error);
        manager = scene->CreateObject("Audio")->AddComponent<AudioManager>();
        manager->mixer = AssetRef<AudioMixer>(mixer, "audio/mixer");
    }
    AudioSource* Music(const char* name) {
        auto clip = AudioClip::Create(name, 1, 1000, std::vector<float>(60000, 0.1f)); // a minute
        auto* s = scene->CreateObject(name)->AddComponent<AudioSource>();
        // Not playing by itself, and looping over a clip of 60000 samples at 1000 a second, so a
        // source neither starts nor runs out without the manager.
        s->playOnAwake = false;
        s->loop = true;
        s->clip = AssetRef<AudioClip>(clip, std::string("audio/") + name);
        return s;
    }
    float Param(const char* name) const {
        // A value no test expects, so a lookup that writes nothing cannot be taken for a volume of
        // 0.
        float v = 1234;
        mixer->GetFloat(name, v);
        return v;
    }

    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, MutingEffectsLeavesMusicAloneAndSetupSetsBoth) {
    manager->SetSFXEnabled(false);
    EXPECT_EQ(Param("SFXVolume"), -100);
    EXPECT_EQ(Param("MusicVolume"), 0);
    manager->SetSFXEnabled(true);
    EXPECT_EQ(Param("SFXVolume"), 0);
    // The two Setup() calls use opposite settings, so swapped arguments or a channel left as it
    // was would show.
    manager->Setup(true, false);
    EXPECT_EQ(Param("SFXVolume"), 0);
    EXPECT_EQ(Param("MusicVolume"), -100);
    manager->Setup(false, true);
    EXPECT_EQ(Param("SFXVolume"), -100);
    EXPECT_EQ(Param("MusicVolume"), 0);
}

TEST_F(AudioManagerTest, AHardSwitchStopsTheCurrentMusicAndPlaysTheNewAtFullVolume) {
    AudioSource* a = Music("a");
    AudioSource* b = Music("b");
    // Starts low to show that PlayMusic() itself brings the volume to 1.
    b->volume = 0.2f;
    manager->PlayMusic(a);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), a);
    manager->PlayMusic(b);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(b->volume, 1.0f);
    manager->StopCurrentMusic();
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), nullptr);
}

TEST_F(AudioManagerTest, ACrossFadeMovesTheVolumesFrameByFrameThenStopsTheOldSource) {
    AudioSource* a = Music("a");
    AudioSource* b = Music("b");
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 0.5f);
    EXPECT_EQ(manager->CurrentMusicSource(), b) << "current at once";
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(a->volume, 1.0f);
    EXPECT_EQ(b->volume, 0.0f);
    // 15 frames are 0.25 s, half of the 0.5 s fade, so the two volumes meet at 0.5.
    Step(15);
    EXPECT_NEAR(a->volume, 0.5f, 1e-4f);
    EXPECT_NEAR(b->volume, 0.5f, 1e-4f);
    EXPECT_TRUE(manager->IsCrossFading());
    // The 30th frame ends the fade without setting the volumes again, so the new source stays at
    // the 29th step, 29 / 30, and not at 1.
    Step(15);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(manager->IsCrossFading());
    EXPECT_NEAR(b->volume, 29.0f / 30.0f, 1e-4f) << "the new source keeps the volume of the last step";
}

TEST_F(AudioManagerTest, ANewFadeStopsTheOldOneWhereItIsAndStartsFromTheCurrentSource) {
    AudioSource* a = Music("a");
    AudioSource* b = Music("b");
    AudioSource* c = Music("c");
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 1.0f);
    // Half of the one-second fade: both a and b stand at 0.5 when the second fade cuts in. That
    // one fades b out, so b jumps to 1, while a is in no fade any more and stays where it was.
    Step(30);
    manager->CrossFadeMusic(c, 1.0f);
    EXPECT_NEAR(a->volume, 0.5f, 1e-4f);
    EXPECT_EQ(b->volume, 1.0f) << "the new fade starts the source it fades out at full volume";
    EXPECT_EQ(c->volume, 0.0f);
    // Two frames more than the 60 of the second fade, so its end has surely been handled.
    Step(62);
    EXPECT_TRUE(a->IsPlaying()) << "the interrupted fade never stops its source";
    EXPECT_NEAR(a->volume, 0.5f, 1e-4f);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), c);
}

TEST_F(AudioManagerTest, AFadeOfNoLengthStopsThePreviousAtOnceAndKeepsTheNewVolume) {
    AudioSource* a = Music("a");
    AudioSource* b = Music("b");
    // A volume other than 0 or 1 shows that a fade of no length leaves it alone, where PlayMusic()
    // would set it to 1.
    b->volume = 0.7f;
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 0);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(b->volume, 0.7f);
    EXPECT_FALSE(manager->IsCrossFading());
    manager->CrossFadeMusic(nullptr, 0.5f); // fading out to nothing
    // One frame past the 30 of the fade. With no new source, the old one is still faded and
    // stopped, and no music is current afterwards.
    Step(31);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), nullptr);
}

TEST_F(AudioManagerTest, FadingToTheCurrentMusicNeverStopsIt) {
    AudioSource* a = Music("a");
    manager->PlayMusic(a);
    manager->CrossFadeMusic(a, 0.25f);
    // The fade lasts 15 frames, so 20 go past the point where the outgoing source would be
    // stopped. Here it is also the incoming one and has to keep playing.
    Step(20);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(manager->CurrentMusicSource(), a);
}

TEST_F(AudioManagerTest, AHardSwitchEndsAFadeHalfWay) {
    AudioSource* a = Music("a");
    AudioSource* b = Music("b");
    AudioSource* c = Music("c");
    manager->PlayMusic(a);
    manager->CrossFadeMusic(b, 1.0f);
    Step(30);
    // Stops b, the current source, and drops the fade. The source a was already on its way out, so
    // it plays on at the 0.5 it had reached.
    manager->PlayMusic(c);
    // The old fade had 30 frames left, so 60 would be enough for it to change the volumes or stop
    // a if it were still running.
    Step(60);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_NEAR(a->volume, 0.5f, 1e-4f);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(c->volume, 1.0f);
}

} // namespace
} // namespace sb::testing
