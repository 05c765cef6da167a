#pragma once

namespace sb {

// Where the scene's sound goes. A backend that mixes is handed interleaved stereo float frames every
// frame; one that does not (headless) only lets playback advance with the frame time. The backends
// live in engine/backends/: null/ (headless, capture) and sdl/ (the device).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool Mixes() const = 0;
    virtual int SampleRate() const = 0;
    // Stereo frames to mix now, after a frame of `deltaSeconds`.
    virtual int FramesWanted(float deltaSeconds) = 0;
    virtual void Submit(const float* interleavedStereo, int frames) = 0;
};

} // namespace sb
