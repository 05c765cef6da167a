#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace sb {

// A named value of the mixer that code may change at run time (group volumes, in decibels).
struct ExposedParameter {
    std::string name;
    float value = 0;
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("value", value);
    }
};

// Decibels to a linear gain; -80 dB and below is silence.
float DecibelsToGain(float decibels);

// The mixer: its exposed parameters and their current values. Groups (AudioMixerGroup) route
// sources through it. Values set at run time live on the loaded asset, so every scene sharing the
// mixer hears them, until ClearFloat.
class AudioMixer : public Asset {
    SB_OBJECT(AudioMixer, Asset)
public:
    std::vector<ExposedParameter> parameters;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // False (and a warning) when the mixer exposes no such parameter.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the authored value.
    bool ClearFloat(std::string_view name);
    bool HasParameter(std::string_view name) const;

private:
    std::vector<float> current_;
    int Index(std::string_view name) const;
};

// A bus of the mixer: its own volume, optionally one exposed volume parameter added to it, and a
// parent group whose gain it also takes.
class AudioMixerGroup : public Asset {
    SB_OBJECT(AudioMixerGroup, Asset)
public:
    AssetRef<AudioMixer> mixer;
    AssetRef<AudioMixerGroup> parent;
    float volume = 0; // dB
    std::string volumeParameter;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // Linear gain of the group and of every group above it.
    float Gain() const;
};

} // namespace sb
