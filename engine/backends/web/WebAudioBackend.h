#pragma once

// Web audio backend: the page's sound output through Web Audio.
// Implements:
//  - AudioBackend: the mixer's stereo frames scheduled back to back as Web Audio buffers, topped up
//    from the main thread to a latency target
//  - the browser's rule that sound starts only after a gesture: the context is resumed by Unlock(),
//    which the page calls on the first touch

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sb {

class WebAudioBackend final : public AudioBackend {
public:
    // Null with the reason in `error` when the browser has no Web Audio.
    static std::shared_ptr<WebAudioBackend> Open(std::string& error, float latencySeconds = 0.1f);
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    bool Mixes() const override { return true; }
    int SampleRate() const override { return rate_; }
    int FramesWanted(float deltaSeconds) override;
    void Submit(const float* interleavedStereo, int frames) override;

    // Resumes the context (browsers keep it suspended until a gesture). Safe to call again.
    static void Unlock();
    std::uint64_t SubmittedFrames() const { return submitted_; }

private:
    WebAudioBackend() = default;
    int rate_ = 48000;
    float latency_ = 0.1f;
    std::uint64_t submitted_ = 0;
};

} // namespace sb
