/*
 * Removes a sound's object once its source has stopped, and computes the pitch of rising
 * sequences. The pitch methods chain: a scale and a count give a semitone sum, the sum gives a
 * factor, and the factor goes to the source.
 */
#include "src/toolkit/audio/SFXInstance.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentsUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace sb {

const std::vector<int> SFXInstance::majorScale = {2, 2, 1, 2, 2, 2, 1};
// Seven steps climb 12 semitones and seven fall 12, so a count of 14 is back at the starting
// pitch.
const std::vector<int> SFXInstance::majorScaleMirrored = {2, 2, 1, 2, 2, 2, 1, -1, -2, -2, -2, -1, -2, -2};
const std::vector<int> SFXInstance::majorScaleLoop = {2, 2, 1, 2, 2, 2, -13};
const std::vector<int> SFXInstance::test = {2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

void SFXInstance::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("autoDestroyOnEnd", autoDestroyOnEnd);
    r.Field("audioSource", audioSource);
}

void SFXInstance::Awake() {
    if (!ComponentsUtils::GetRequiredComponent(*this, audioSource))
        Log::Warning("SFXInstance on " + Owner().Name() + " has no AudioSource on its object", &Owner());
}

float SFXInstance::SemitonePitch(int semitoneCount) {
    // Zero gives 1, the unchanged pitch; 12 gives about 2.01; negative counts lower the pitch.
    return std::pow(1.06f, static_cast<float>(semitoneCount));
}

int SFXInstance::ScaleSemitones(const std::vector<int>& scale, int count) {
    if (scale.empty())
        return 0; // an empty scale has no steps to climb
    int sum = 0;
    // With majorScale and a count of 9, the full scale gives 12 and two more steps give 16. A
    // count of zero or less gives 0.
    for (int i = 0; i < count; ++i)
        sum += scale[static_cast<std::size_t>(i) % scale.size()];
    return sum;
}

void SFXInstance::RisingPitchShiftingSemiTone(int semitoneCount) {
    if (AudioSource* source = audioSource.Get())
        source->pitch = SemitonePitch(semitoneCount);
}

void SFXInstance::RisingPitchShiftingScale(const std::vector<int>& scale, int count) {
    RisingPitchShiftingSemiTone(ScaleSemitones(scale, count));
}

void SFXInstance::DestroySelf() {
    if (Scene* scene = GetScene())
        scene->Destroy(&Owner());
}

void SFXInstance::Update() {
    // A missing source counts as ended; otherwise the object would never remove itself here.
    if (autoDestroyOnEnd && (!audioSource || !audioSource->IsPlaying()))
        DestroySelf();
}

void SFXInstance::OnDisable() {
    if (autoDestroyOnEnd)
        DestroySelf();
}

} // namespace sb
