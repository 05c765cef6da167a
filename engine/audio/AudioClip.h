#pragma once

#include "engine/audio/ClipSynth.h"
#include "engine/base/Asset.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sb {

// A sound held in memory as interleaved float samples in [-1, 1]. Content makes clips from small JSON
// recipes ({"type": "AudioClip", "layers": [...]}), or from WAV files. A recipe is checked when it loads
// and rendered the first time its samples are read: a scene holds many sounds it may never play.
class AudioClip : public Asset {
    SB_OBJECT(AudioClip, Asset)
public:
    // The recipe a JSON clip is rendered from; empty for clips made from WAV files or in code.
    SynthRecipe recipe;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // A clip from interleaved samples; a trailing partial frame is dropped.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);

    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    std::size_t Samples() const { return frames_; }
    float Length() const;
    // Renders a recipe's samples on the first call (from any thread).
    const std::vector<float>& Data() const;
    // Whether the samples are in memory yet.
    bool Rendered() const { return !pending_.load(std::memory_order_acquire); }
    // The value of one channel at a frame; 0 outside the clip.
    float Sample(std::size_t frame, int channel) const;

private:
    int channels_ = 1;
    int frequency_ = 44100;
    std::size_t frames_ = 0;
    mutable std::vector<float> data_;
    mutable std::once_flag render_;
    mutable std::atomic<bool> pending_{false};
    float length_ = 0; // kept for dumps
};

} // namespace sb
