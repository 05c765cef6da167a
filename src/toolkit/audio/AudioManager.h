#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <string>

namespace sb {

// Switches the effect and music groups of the mixer on and off, and plays or cross-fades music
// sources. At most one music source is current and at most one fade runs.
class AudioManager : public Component {
    SB_OBJECT(AudioManager, Component)
public:
    AssetRef<AudioMixer> mixer;
    std::string sfxVolumeParamName = "SFXVolume";
    std::string musicVolumeParamName = "MusicVolume";

    void Reflect(Reflector& r) override;

    // 0 dB when enabled, -100 dB (silence) when not.
    void SetSFXEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void Setup(bool sfxEnabled, bool musicEnabled);

    // Hard switch: ends any fade and the current music, then plays `source` at full volume.
    void PlayMusic(AudioSource* source);
    // Fades from the current music to `newSource` over `duration` seconds; `newSource` is current at once.
    void CrossFadeMusic(AudioSource* newSource, float duration);
    void StopCurrentMusic();

    AudioSource* CurrentMusicSource() const { return currentMusicSource_.Get(); }
    bool IsCrossFading() const;

protected:
    void OnDisable() override;

private:
    void StopCrossFade();
    Routine CrossFade(Ref<AudioSource> previous, Ref<AudioSource> next, float duration);

    Ref<AudioSource> currentMusicSource_;
    RoutineId crossFade_ = 0;
};

} // namespace sb
