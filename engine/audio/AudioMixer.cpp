/*
 * Keeps run-time parameter values beside the authored ones and turns a chain of groups into one
 * linear gain. Loading requires each parameter to have a unique name, then copies the authored
 * values into current_, whose entries match parameters by index. Gain asks the mixer for the
 * exposed value on each call, so a SetFloat takes effect the next time a gain is computed.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <cmath>

namespace sb {

float DecibelsToGain(float decibels) {
    // The negated test makes NaN silent too. Above the floor, every 20 dB is a factor of ten: -20
    // gives 0.1.
    if (!(decibels > -80.0f))
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("parameters", parameters);
    r.State("values", current_);
}

bool AudioMixer::OnLoaded(std::string& error) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) {
            error = fmt::format("parameters/{}: a parameter needs a name", i);
            return false;
        }
        // Index returns the first match, so a second parameter with the same name could never be
        // reached by name.
        for (std::size_t j = 0; j < i; ++j)
            if (parameters[j].name == parameters[i].name) {
                error = fmt::format("parameters/{}: '{}' is exposed twice", i, parameters[i].name);
                return false;
            }
    }
    // Each load starts again from the authored values and drops earlier run-time changes.
    current_.clear();
    for (const auto& p : parameters)
        current_.push_back(p.value);
    return true;
}

int AudioMixer::Index(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool AudioMixer::HasParameter(std::string_view name) const {
    return Index(name) >= 0;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const int i = Index(name);
    if (i < 0) {
        Log::Warning(fmt::format("The mixer {} exposes no parameter '{}'", Name(), name), this);
        return false;
    }
    current_.resize(parameters.size());
    current_[static_cast<std::size_t>(i)] = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const int i = Index(name);
    if (i < 0)
        return false;
    const auto index = static_cast<std::size_t>(i);
    // A parameter with no run-time entry yet reads as its authored value.
    value = index < current_.size() ? current_[index] : parameters[index].value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const int i = Index(name);
    if (i < 0)
        return false;
    current_.resize(parameters.size());
    current_[static_cast<std::size_t>(i)] = parameters[static_cast<std::size_t>(i)].value;
    return true;
}

void AudioMixerGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mixer", mixer);
    r.Field("parent", parent);
    r.Field("volume", volume);
    r.Field("volumeParameter", volumeParameter);
}

bool AudioMixerGroup::OnLoaded(std::string& error) {
    if (!volumeParameter.empty()) {
        // Checked at load because Gain passes over a missing mixer or parameter without a word,
        // and the group would just play at its own volume.
        if (!mixer) {
            error = "a group with a volumeParameter needs its mixer";
            return false;
        }
        if (!mixer->HasParameter(volumeParameter)) {
            error = fmt::format("the mixer {} exposes no parameter '{}'", mixer.Path(), volumeParameter);
            return false;
        }
    }
    return true;
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    // Depth cap: a parent chain loaded from files cannot loop, but groups wired in code could.
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < 32; g = g->parent.Get(), ++depth) {
        float db = g->volume;
        float exposed = 0;
        if (g->mixer && !g->volumeParameter.empty() && g->mixer->GetFloat(g->volumeParameter, exposed))
            db += exposed;
        // Decibels add within a group and gains multiply between groups. A group at -6 with its
        // parameter at -14 makes -20 dB, or 0.1; under a parent also at -20 dB the result is 0.01.
        gain *= DecibelsToGain(db);
    }
    return gain;
}

} // namespace sb
