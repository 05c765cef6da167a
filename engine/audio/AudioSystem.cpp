/*
 * Moves the scene's sources on from Render, along one of two paths. Without a mixing backend,
 * Advance steps positions by the frame time; with one, Mix fills buffer_ with the frames the
 * backend asks for and Submit hands them over. Both paths pass each source through Validate first
 * and end it through Finish, so playback state changes in the same way with or without sound.
 * Components are held as plain pointers and must be removed before they are destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {
std::shared_ptr<AudioBackend>& DefaultSlot() {
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

AudioSystem::AudioSystem(Scene& scene) : scene_(scene) {
    // The default is copied at construction, so a later SetDefaultBackend reaches only systems
    // created after it.
    SetBackend(DefaultSlot());
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDefaultBackend(std::shared_ptr<AudioBackend> backend) {
    DefaultSlot() = std::move(backend);
}

std::shared_ptr<AudioBackend> AudioSystem::DefaultBackend() {
    return DefaultSlot();
}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

void AudioSystem::Add(AudioSource& s) {
    // A source listed twice would be mixed twice per block, playing louder and running through its
    // clip too fast.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end())
        sources_.push_back(&s);
}

void AudioSystem::Remove(AudioSource& s) {
    std::erase(sources_, &s);
}

void AudioSystem::Add(AudioListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end())
        listeners_.push_back(&l);
}

void AudioSystem::Remove(AudioListener& l) {
    std::erase(listeners_, &l);
}

void AudioSystem::OnComponentDestroyed(Component& c) {
    // Remove does nothing for a component that is not listed, so this also works after OnDisable
    // has already taken it out.
    if (auto* s = dynamic_cast<AudioSource*>(&c))
        Remove(*s);
    else if (auto* l = dynamic_cast<AudioListener*>(&c))
        Remove(*l);
}

AudioListener* AudioSystem::Listener() const {
    // The listener registered first is the one heard from; when it is removed, the next in order
    // takes over.
    return listeners_.empty() ? nullptr : listeners_.front();
}

std::size_t AudioSystem::PlayingCount() const {
    std::size_t n = 0;
    for (const AudioSource* s : sources_)
        n += s->IsPlaying() ? 1 : 0;
    return n;
}

void AudioSystem::Render() {
    const float dt = scene_.Time().UnscaledDeltaTime();
    if (!backend_ || !backend_->Mixes()) {
        Advance(dt);
        return;
    }
    const int frames = backend_->FramesWanted(dt);
    // With a mixing backend only mixed frames move the sources, so a frame that wants none leaves
    // every position where it was.
    if (frames <= 0)
        return;
    buffer_.resize(static_cast<std::size_t>(frames) * 2);
    Mix(buffer_.data(), frames, backend_->SampleRate());
    backend_->Submit(buffer_.data(), frames);
}

// Tells whether the source moves on in this block. True also means that playingClip_ is set and
// has at least one frame, which Advance and MixSource rely on when they dereference it and wrap by
// its length.
bool AudioSystem::Validate(AudioSource& s) const {
    if (!s.playing_)
        return false;
    if (s.clip.Get() != s.playingClip_.get()) {
        s.Stop(); // a new clip was put in: the old sound ends, as when a clip is swapped on a device
        return false;
    }
    return !s.paused_;
}

// Ends a sound that ran out. Unlike Stop, it keeps playingClip_ until the next Play or Stop.
void AudioSystem::Finish(AudioSource& s) {
    s.playing_ = false;
    s.paused_ = false;
    s.position_ = 0;
}

void AudioSystem::Advance(double seconds) {
    if (!(seconds > 0))
        return;
    for (AudioSource* s : sources_) {
        if (!Validate(*s))
            continue;
        const AudioClip& clip = *s->playingClip_;
        const auto frames = static_cast<double>(clip.Samples());
        s->position_ += seconds * clip.Frequency() * s->EffectivePitch();
        // One step can pass the end several times, hence fmod: position 250 in a looping clip of
        // 100 frames lands on 50.
        if (s->position_ >= frames) {
            if (s->loop)
                s->position_ = std::fmod(s->position_, frames);
            else
                Finish(*s);
        }
    }
}

void AudioSystem::Mix(float* out, int frames, int sampleRate) {
    if (frames <= 0 || sampleRate <= 0)
        return;
    // MixSource adds to the buffer, so it has to start from silence.
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    for (AudioSource* s : sources_)
        if (Validate(*s))
            MixSource(*s, out, frames, sampleRate);
    // Clamped once after the whole sum, so that opposite signals can cancel first: 0.8 + 0.7 - 0.6
    // stays 0.9, while 0.8 + 0.7 is cut to 1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::MixSource(AudioSource& s, float* out, int frames, int sampleRate) {
    const AudioClip& clip = *s.playingClip_;
    const std::size_t length = clip.Samples();
    const int channels = clip.Channels();

    // Muting only sets the gain to zero; the position still moves, so an unmuted source is heard
    // further into its clip.
    float gain = s.mute ? 0.0f : std::max(0.0f, s.volume) * AudioListener::Volume();
    if (s.outputAudioMixerGroup)
        gain *= s.outputAudioMixerGroup->Gain();
    float pan = std::clamp(s.panStereo, -1.0f, 1.0f);
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0) {
        if (const AudioListener* listener = Listener()) {
            const SceneObject& ears = listener->Owner();
            const Vec3 offset = s.Owner().Position() - ears.Position();
            const float distance = glm::length(offset);
            // The lower bound keeps the division below away from zero, and the far limit is raised
            // to at least this value because clamp needs ordered bounds.
            const float nearest = std::max(0.01f, s.minDistance);
            // With distances 1 and 500, a source 4 units away gets 0.25. Beyond 500 it stays at
            // 1/500 and does not fade further.
            const float attenuation =
                nearest / std::clamp(distance, nearest, std::max(nearest, s.maxDistance));
            const Vec3 local = ears.InverseTransformDirection(offset);
            // The sideways share of the direction: 1 or -1 fully to one side, 0 straight ahead or
            // behind. A source at the listener's own place has no direction and counts as centred.
            const float side = distance > 1e-4f ? std::clamp(local.x / distance, -1.0f, 1.0f) : 0.0f;
            // Blend moves from the flat level to the placed one: attenuation 0.25 at blend 0.5
            // gives a factor of 0.625.
            gain *= 1.0f + (attenuation - 1.0f) * blend;
            pan += (side - pan) * blend;
        }
    }
    // Balance: the far side fades, the centre plays both sides at full level.
    const float target[2] = {gain * (pan > 0 ? 1.0f - pan : 1.0f), gain * (pan < 0 ? 1.0f + pan : 1.0f)};
    // A source that was mixed before glides from its last gains to the new ones, since a jump
    // between blocks could be heard as a click.
    float from[2] = {target[0], target[1]};
    if (s.rampFromLast_) {
        from[0] = s.lastGain_[0];
        from[1] = s.lastGain_[1];
    }

    // Clip frames per output frame: a 22050 Hz clip mixed at 44100 Hz with pitch 1 steps by 0.5.
    const double step = static_cast<double>(clip.Frequency()) / sampleRate * s.EffectivePitch();
    const float* data = clip.Data().data();
    const auto stride = static_cast<std::size_t>(channels);
    const std::size_t right = channels == 1 ? 0 : 1; // mono feeds both sides
    const float rampStep = 1.0f / static_cast<float>(frames);
    double pos = s.position_;
    for (int i = 0; i < frames; ++i) {
        if (pos >= static_cast<double>(length)) {
            // The clip can run out in the middle of a block. The remaining output keeps what other
            // sources added, and Finish has already reset the position.
            if (!s.loop) {
                Finish(s);
                return;
            }
            pos = std::fmod(pos, static_cast<double>(length));
        }
        const auto index = static_cast<std::size_t>(pos);
        // Linear interpolation between neighbouring frames: position 10.25 takes three quarters of
        // frame 10 and one quarter of frame 11.
        const float frac = static_cast<float>(pos - static_cast<double>(index));
        const float* a = data + index * stride;
        // The next frame: the clip's start when looping, silence at its end.
        const float* b = index + 1 < length ? a + stride : (s.loop ? data : nullptr);
        const float l = b ? a[0] + (b[0] - a[0]) * frac : a[0] * (1.0f - frac);
        const float r = b ? a[right] + (b[right] - a[right]) * frac : a[right] * (1.0f - frac);
        // Counting from i + 1 brings the ramp to its target on the last frame; a block of 4 uses
        // 0.25, 0.5, 0.75 and 1.
        const float ramp = static_cast<float>(i + 1) * rampStep;
        out[static_cast<std::size_t>(i) * 2] += l * (from[0] + (target[0] - from[0]) * ramp);
        out[static_cast<std::size_t>(i) * 2 + 1] += r * (from[1] + (target[1] - from[1]) * ramp);
        pos += step;
    }
    s.position_ = pos;
    // Settled here rather than at the next block, so that IsPlaying and PlaybackTime are right as
    // soon as the mix returns.
    if (s.position_ >= static_cast<double>(length)) {
        if (s.loop)
            s.position_ = std::fmod(s.position_, static_cast<double>(length));
        else
            Finish(s);
    }
    s.lastGain_[0] = target[0];
    s.lastGain_[1] = target[1];
    s.rampFromLast_ = true;
}

} // namespace sb
