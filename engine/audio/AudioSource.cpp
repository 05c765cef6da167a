/*
 * Keeps a source's playback state: the clip being played, the playing and paused flags, and a
 * position in clip frames. Enabling registers the source with the scene's AudioSystem and may
 * start it; disabling stops it, then unregisters it. Listeners register the same way, and their
 * volume is one value for all scenes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb {

void AudioSource::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("clip", clip);
    r.Field("outputAudioMixerGroup", outputAudioMixerGroup);
    r.Field("mute", mute);
    r.Field("playOnAwake", playOnAwake);
    r.Field("loop", loop);
    r.Field("volume", volume);
    r.Field("pitch", pitch);
    r.Field("panStereo", panStereo);
    r.Field("spatialBlend", spatialBlend);
    r.Field("minDistance", minDistance);
    r.Field("maxDistance", maxDistance);
    r.State("playing", playing_);
    r.State("paused", paused_);
    r.State("position", position_);
}

AudioSystem* AudioSource::System() const {
    Scene* scene = GetScene();
    return scene ? &scene->System<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("An audio source cannot play while it is disabled or its object inactive", &Owner());
        return;
    }
    // Holds the clip for this playback, so assigning another to `clip` takes effect at the next
    // Play. Calling Play on a playing or paused source starts again from frame 0.
    playingClip_ = clip.Shared();
    position_ = 0;
    paused_ = false;
    rampFromLast_ = false;
    // Nothing to play is not an error: the source simply stays silent.
    playing_ = playingClip_ != nullptr && playingClip_->Samples() > 0;
    // Rendered here, on the game's thread, rather than by the mixer in the middle of a buffer.
    if (playing_)
        playingClip_->Data();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    playingClip_.reset();
}

void AudioSource::Pause() {
    // The position is kept, and a source that is not playing cannot become paused.
    if (playing_)
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

float AudioSource::PlaybackTime() const {
    const AudioClip* c = playing_ ? playingClip_.get() : clip.Get();
    return c && c->Frequency() > 0 ? static_cast<float>(position_ / c->Frequency()) : 0.0f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    const AudioClip* c = playing_ ? playingClip_.get() : clip.Get();
    // Written as a negated test so that NaN is refused along with negative times.
    if (!c || !(seconds >= 0))
        return;
    // At 44100 Hz, 0.5 seconds becomes frame 22050, and a time past the end stops at the frame
    // count. Play resets the position, so seek after calling it.
    position_ = std::min(static_cast<double>(seconds) * c->Frequency(), static_cast<double>(c->Samples()));
}

float AudioSource::EffectivePitch() const {
    // A pitch of -2 gives 0, 5 gives 3, and NaN or infinity gives normal speed.
    return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::OnEnable() {
    if (AudioSystem* system = System())
        system->Add(*this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = System())
        system->Remove(*this);
}

void AudioSource::OnDestroy() {
    Stop();
}

namespace {
float listenerVolume = 1;
}

float AudioListener::Volume() {
    return listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    // Clamping alone would let NaN through, hence the finite test first.
    listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioListener::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<AudioSystem>().Add(*this);
}

void AudioListener::OnDisable() {
    if (Scene* scene = GetScene())
        scene->System<AudioSystem>().Remove(*this);
}

} // namespace sb
