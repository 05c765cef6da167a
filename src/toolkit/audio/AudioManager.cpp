/*
 * Plays one music track at a time, fades from one to another, and mutes music or effects through
 * mixer parameters. The current source and the id of the running fade are the shared state, with 0
 * meaning no fade. Starting music by either method first stops a running fade, so that two
 * routines never set volumes at once.
 */
#include "src/toolkit/audio/AudioManager.h"
#include "engine/scene/Scene.h"

namespace sb {

namespace {
// In decibels 0 leaves the level unchanged, while -100 scales the amplitude by 0.00001, which
// cannot be heard.
constexpr float EnabledDb = 0;
constexpr float MutedDb = -100;
} // namespace

void AudioManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mixer", mixer);
    r.Field("sfxVolumeParamName", sfxVolumeParamName);
    r.Field("musicVolumeParamName", musicVolumeParamName);
    r.State("currentMusicSource", currentMusicSource_);
}

void AudioManager::SetSFXEnabled(bool enabled) {
    if (mixer)
        mixer->SetFloat(sfxVolumeParamName, enabled ? EnabledDb : MutedDb);
}

void AudioManager::SetMusicEnabled(bool enabled) {
    if (mixer)
        mixer->SetFloat(musicVolumeParamName, enabled ? EnabledDb : MutedDb);
}

void AudioManager::Setup(bool sfxEnabled, bool musicEnabled) {
    SetMusicEnabled(musicEnabled);
    SetSFXEnabled(sfxEnabled);
}

bool AudioManager::IsCrossFading() const {
    Scene* scene = GetScene();
    return crossFade_ != 0 && scene && scene->Routines().IsRunning(crossFade_);
}

void AudioManager::StopCrossFade() {
    if (crossFade_ != 0)
        StopRoutine(crossFade_);
    crossFade_ = 0;
}

void AudioManager::PlayMusic(AudioSource* source) {
    StopCrossFade();
    if (AudioSource* current = currentMusicSource_.Get())
        current->Stop();
    currentMusicSource_ = Ref<AudioSource>(source);
    if (source) {
        // An earlier fade may have left this source at a lower volume.
        source->volume = 1;
        source->Play();
    }
}

void AudioManager::CrossFadeMusic(AudioSource* newSource, float duration) {
    StopCrossFade();
    // Taken before the current source is replaced, since the routine needs both.
    Ref<AudioSource> previous = currentMusicSource_;
    // Fading to the music already current must not end by stopping it.
    if (previous == newSource)
        previous.Reset();
    currentMusicSource_ = Ref<AudioSource>(newSource);
    crossFade_ = StartRoutine(CrossFade(previous, currentMusicSource_, duration));
    // A fade of no length is over before StartRoutine returns.
    if (!IsCrossFading())
        crossFade_ = 0;
}

// With a duration of 2, at t = 0.5 the old track is at 0.75 and the new one at 0.25. A duration of
// 0 skips the loop, and with it the division. The sources are looked up again every frame because
// other code runs during the wait.
Routine AudioManager::CrossFade(Ref<AudioSource> previous, Ref<AudioSource> next, float duration) {
    if (AudioSource* n = next.Get())
        n->Play();
    float t = 0;
    while (t < duration) {
        if (AudioSource* p = previous.Get())
            p->volume = 1 - t / duration;
        if (AudioSource* n = next.Get())
            n->volume = t / duration;
        co_await EndOfFrame{};
        t += Time().DeltaTime();
    }
    if (AudioSource* p = previous.Get())
        p->Stop();
    // If the fade ends without waiting, the id returned by StartRoutine overwrites this 0, so
    // CrossFadeMusic clears it once more.
    crossFade_ = 0;
}

void AudioManager::StopCurrentMusic() {
    if (AudioSource* current = currentMusicSource_.Get())
        current->Stop();
    currentMusicSource_.Reset();
}

void AudioManager::OnDisable() {
    // Our routines stop with us; the fade is no longer running.
    crossFade_ = 0;
}

} // namespace sb
