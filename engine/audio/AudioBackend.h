#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb {

// Where the scene's sound goes. A backend that mixes is handed interleaved stereo float frames every
// frame; one that does not (headless) only lets playback advance with the frame time.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool Mixes() const = 0;
    virtual int SampleRate() const = 0;
    // Stereo frames to mix now, after a frame of `deltaSeconds`.
    virtual int FramesWanted(float deltaSeconds) = 0;
    virtual void Submit(const float* interleavedStereo, int frames) = 0;
};

// No sound card: nothing is mixed, playback still runs on the scene's time.
class HeadlessAudioBackend final : public AudioBackend {
public:
    bool Mixes() const override { return false; }
    int SampleRate() const override { return 48000; }
    int FramesWanted(float) override { return 0; }
    void Submit(const float*, int) override {}
};

// Mixes in step with the frame time and keeps every sample, for offline recording and for checking
// what the mixer produced.
class CaptureAudioBackend final : public AudioBackend {
public:
    explicit CaptureAudioBackend(int sampleRate = 48000) : rate_(sampleRate > 0 ? sampleRate : 48000) {}
    bool Mixes() const override { return true; }
    int SampleRate() const override { return rate_; }
    int FramesWanted(float deltaSeconds) override;
    void Submit(const float* interleavedStereo, int frames) override;

    const std::vector<float>& Samples() const { return samples_; }
    std::size_t Frames() const { return samples_.size() / 2; }
    void Clear() { samples_.clear(); }

private:
    int rate_;
    double carry_ = 0;
    std::vector<float> samples_;
};

} // namespace sb
