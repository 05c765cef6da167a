/*
 * Fills a clip's samples either at once or on first use. Create stores given samples directly,
 * while OnLoaded checks the recipe, works out channels, rate and frame count from it and sets
 * pending_. The first Data call then renders the recipe once, so lengths are known before any
 * sample exists.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace sb {

void AudioClip::Reflect(Reflector& r) {
    Super::Reflect(r);
    // The recipe's fields sit at the top level of a clip file.
    recipe.Reflect(r);
    r.State("frequency", frequency_);
    r.State("channelCount", channels_);
    r.State("length", length_);
}

bool AudioClip::OnLoaded(std::string& error) {
    // A rejected recipe returns before any other member changes.
    error = ValidateRecipe(recipe);
    if (!error.empty())
        return false;
    channels_ = recipe.channels;
    frequency_ = recipe.sampleRate;
    frames_ = SynthesizedFrames(recipe);
    data_.clear();
    pending_.store(true, std::memory_order_release);
    length_ = Length();
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->channels_ = std::max(1, channels);
    clip->frequency_ = std::max(1, frequency);
    // Integer division counts whole frames: 7 stereo samples give 3 frames, and the resize keeps 6
    // values.
    const std::size_t whole = samples.size() / static_cast<std::size_t>(clip->channels_);
    samples.resize(whole * static_cast<std::size_t>(clip->channels_));
    clip->data_ = std::move(samples);
    clip->frames_ = whole;
    clip->length_ = clip->Length();
    return clip;
}

const std::vector<float>& AudioClip::Data() const {
    // The acquire load pairs with the release store below, so a thread that sees false also sees
    // the finished data_.
    if (pending_.load(std::memory_order_acquire))
        std::call_once(render_, [this] {
            data_ = Synthesize(recipe);
            pending_.store(false, std::memory_order_release);
        });
    return data_;
}

float AudioClip::Length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(Samples()) / frequency_) : 0.0f;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    const auto ch = static_cast<std::size_t>(channels_);
    // A mono clip asked for channel 1 answers with channel 0.
    const std::size_t i = frame * ch + static_cast<std::size_t>(std::clamp(channel, 0, channels_ - 1));
    return frame < Samples() ? Data()[i] : 0.0f;
}

} // namespace sb
