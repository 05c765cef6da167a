#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace sb {

class AudioListener;
class AudioSource;

// The scene's sound: after LateUpdate it advances every playing source by the frame's unscaled time
// (as a device would, pause or not) and, with a backend that mixes, mixes them into one stereo
// stream. Created on first use by any audio source; headless until given a device backend.
class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    void Render() override;
    void OnComponentDestroyed(Component& c) override;

    // The backend systems start with (null: headless). The app sets the device backend once.
    static void SetDefaultBackend(std::shared_ptr<AudioBackend> backend);
    static std::shared_ptr<AudioBackend> DefaultBackend();
    // With none, playback advances without mixing (headless).
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend* Backend() const { return backend_.get(); }

    // Playback without mixing: every playing source moves on by `seconds`.
    void Advance(double seconds);
    // Mixes `frames` stereo frames at `sampleRate` into `out` (overwritten) and moves the sources on.
    void Mix(float* out, int frames, int sampleRate);

    std::size_t SourceCount() const { return sources_.size(); }
    std::size_t PlayingCount() const;
    AudioListener* Listener() const;

    // --- registration by the components themselves
    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    void Add(AudioListener& l);
    void Remove(AudioListener& l);

private:
    bool Validate(AudioSource& s) const;
    void MixSource(AudioSource& s, float* out, int frames, int sampleRate);
    void Finish(AudioSource& s);

    Scene& scene_;
    std::shared_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<float> buffer_;
};

} // namespace sb
