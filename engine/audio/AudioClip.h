#pragma once

#include "engine/audio/ClipSynth.h"
#include "engine/base/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace sb {

// A sound held in memory as interleaved float samples in [-1, 1]. Content makes clips from small JSON
// recipes ({"type": "AudioClip", "layers": [...]}) rendered when they load, or from WAV files.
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
    std::size_t Samples() const {
        return channels_ > 0 ? data_.size() / static_cast<std::size_t>(channels_) : 0;
    }
    float Length() const;
    const std::vector<float>& Data() const { return data_; }
    // The value of one channel at a frame; 0 outside the clip.
    float Sample(std::size_t frame, int channel) const;

private:
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
    float length_ = 0; // kept for dumps
};

} // namespace sb
