/*
 * Checks the conversion from decibels to gain, then writes a small mixer graph as JSON and reads
 * the gains it produces. The fixture puts the sfx and music groups under one master, so a group's
 * gain is its own volume times that of its parent. One test moves parameters on the mixer and
 * watches the groups, another loads broken files and compares the error text.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/TempContent.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

TEST(AudioMixer, DecibelsBecomeGainsAndMinusEightyIsSilence) {
    const std::pair<float, float> cases[] = {
        {0, 1}, {-6.0206f, 0.5f}, {20, 10}, {-40, 0.01f}, {-79.9f, 0.000101f}, {-80, 0}, {-100, 0}};
    // The tolerance is relative, plus a tiny fixed part so that the cases expecting 0 still have
    // some room.
    for (auto [db, gain] : cases)
        EXPECT_NEAR(DecibelsToGain(db), gain, gain * 1e-3f + 1e-7f) << db;
}

class MixerContent : public ::testing::Test {
protected:
    MixerContent() {
        // The types must be registered before the database meets their names in the "type" fields.
        RegisterAudioTypes();
        content.Write("audio/mixer.json", R"({"type": "AudioMixer", "parameters": [
            {"name": "SFXVolume", "value": 0}, {"name": "MusicVolume", "value": -6.0206}]})");
        content.Write("audio/master.json",
                      R"({"type": "AudioMixerGroup", "mixer": "audio/mixer", "volume": -6.0206})");
        content.Write("audio/sfx.json", R"({"type": "AudioMixerGroup", "mixer": "audio/mixer",
            "parent": "audio/master", "volumeParameter": "SFXVolume"})");
        content.Write("audio/music.json", R"({"type": "AudioMixerGroup", "mixer": "audio/mixer",
            "parent": "audio/master", "volumeParameter": "MusicVolume"})");
    }
    TempContent content;
    LogCapture log;
};

TEST_F(MixerContent, ExposedParametersDriveTheirGroupsAndNothingElse) {
    auto mixer = content.db->Load<AudioMixer>("audio/mixer");
    auto sfx = content.db->Load<AudioMixerGroup>("audio/sfx");
    auto music = content.db->Load<AudioMixerGroup>("audio/music");
    ASSERT_TRUE(mixer && sfx && music);
    // Master is at -6.0206 dB, a gain of 0.5. SFX adds 0 dB, so 0.5 * 1 = 0.5, and music adds
    // another -6.0206 dB, so 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(sfx->Gain(), 0.5f, 1e-4f);
    EXPECT_NEAR(music->Gain(), 0.25f, 1e-4f);

    // The groups follow this change because they refer to the same loaded mixer. GetFloat gives
    // back the -100 as it was set, while the gain is exactly 0 below the -80 dB floor.
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", -100));
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", value));
    EXPECT_EQ(value, -100);
    EXPECT_EQ(sfx->Gain(), 0.0f);
    EXPECT_NEAR(music->Gain(), 0.25f, 1e-4f);

    // Clearing drops the override and brings back the 0 dB from the file.
    EXPECT_TRUE(mixer->ClearFloat("SFXVolume"));
    EXPECT_NEAR(sfx->Gain(), 0.5f, 1e-4f);

    EXPECT_FALSE(mixer->SetFloat("Nope", 0));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "The mixer mixer exposes no parameter 'Nope'"));
    EXPECT_FALSE(mixer->GetFloat("Nope", value));
}

TEST_F(MixerContent, BadMixersAndGroupsFailToLoad) {
    content.Write("audio/twice.json",
                  R"({"type": "AudioMixer", "parameters": [{"name": "A"}, {"name": "A"}]})");
    content.Write("audio/lost.json",
                  R"({"type": "AudioMixerGroup", "mixer": "audio/mixer", "volumeParameter": "Voices"})");
    content.Write("audio/orphan.json", R"({"type": "AudioMixerGroup", "volumeParameter": "SFXVolume"})");
    const std::pair<const char*, const char*> cases[] = {
        {"audio/twice", "audio/twice.json: /: parameters/1: 'A' is exposed twice"},
        {"audio/lost", "audio/lost.json: /: the mixer audio/mixer exposes no parameter 'Voices'"},
        {"audio/orphan", "audio/orphan.json: /: a group with a volumeParameter needs its mixer"},
    };
    for (auto [path, message] : cases) {
        std::string error;
        EXPECT_FALSE(content.db->LoadAsset(path, typeid(Asset), nullptr, error)) << path;
        EXPECT_EQ(error, message);
    }
}

} // namespace
} // namespace sb::testing
