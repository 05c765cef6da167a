#pragma once

// Capture audio backend: mixes offline and keeps every sample.
// Implements:
//  - AudioBackend: frames wanted in step with the frame time (fractions carried over), every
//    submitted stereo frame kept in memory.

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <vector>

namespace sb {

// For offline recording and for checking what the mixer produced.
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
