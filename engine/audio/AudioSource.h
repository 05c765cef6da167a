#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

#include <memory>

namespace sb {

class AudioSystem;

// Plays a clip at its object: volume, pitch, looping, routed through a mixer group. Two-dimensional
// unless spatialBlend moves it towards the listener's space. With playOnAwake it starts each time it
// becomes active; disabling it stops it.
class AudioSource : public Component {
    SB_OBJECT(AudioSource, Component)
public:
    AssetRef<AudioClip> clip;
    AssetRef<AudioMixerGroup> outputAudioMixerGroup;
    bool mute = false;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;
    float pitch = 1;        // playback speed; used within 0 and 3
    float panStereo = 0;    // -1 left .. 1 right
    float spatialBlend = 0; // 0: two-dimensional, 1: fully placed in the world
    float minDistance = 1;
    float maxDistance = 500;

    void Reflect(Reflector& r) override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);
    // The pitch the mixer uses: `pitch` kept within 0 and 3.
    float EffectivePitch() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* System() const;

    std::shared_ptr<AudioClip> playingClip_;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0; // clip frames
    float lastGain_[2] = {0, 0};
    bool rampFromLast_ = false;
};

// The ears of the scene: placed sounds (spatialBlend above 0) are heard from its object. `Volume`
// scales everything the scene plays.
class AudioListener : public Component {
    SB_OBJECT(AudioListener, Component)
public:
    static float Volume();
    static void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sb
