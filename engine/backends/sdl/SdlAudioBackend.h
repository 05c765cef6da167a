#pragma once

// SDL audio backend: the device's sound output.
// Implements:
//  - AudioBackend: a stereo float queue topped up from the main thread to a latency target

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sb {

// The device's sound output through SDL2. Our own mixer fills SDL's queue from the main thread, so
// the game needs no audio thread of its own: each frame it tops the queue up to `latency` seconds.
class SdlAudioBackend final : public AudioBackend {
public:
    // Null with the reason in `error` when no output device opens (no sound card, no driver).
    static std::shared_ptr<SdlAudioBackend> Open(std::string& error, int sampleRate = 48000,
                                                 float latencySeconds = 0.06f);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Mixes() const override { return true; }
    int SampleRate() const override { return rate_; }
    int FramesWanted(float deltaSeconds) override;
    void Submit(const float* interleavedStereo, int frames) override;

    // Frames waiting in the device queue.
    int QueuedFrames() const;
    std::uint64_t SubmittedFrames() const { return submitted_; }
    const std::string& DriverName() const { return driver_; }

private:
    SdlAudioBackend() = default;
    std::uint32_t device_ = 0;
    int rate_ = 48000;
    int targetFrames_ = 2880;
    std::uint64_t submitted_ = 0;
    std::string driver_;
};

} // namespace sb
