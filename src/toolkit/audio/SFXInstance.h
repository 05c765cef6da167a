#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <vector>

namespace sb {

// One playing sound effect. With autoDestroyOnEnd its object goes away when the sound ends, or as soon
// as it is disabled (its parent deactivated, a pooled effect released).
class SFXInstance : public Component {
    SB_OBJECT(SFXInstance, Component)
public:
    bool autoDestroyOnEnd = true;
    Ref<AudioSource> audioSource; // found on the object when left empty

    // Semitone steps of rising pitch sequences.
    static const std::vector<int> majorScale;
    static const std::vector<int> majorScaleMirrored;
    static const std::vector<int> majorScaleLoop;
    static const std::vector<int> test;

    void Reflect(Reflector& r) override;

    // Pitch 1.06 to the power of the semitone count (1.06 a semitone, a little wider than equal temperament).
    void RisingPitchShiftingSemiTone(int semitoneCount);
    // The first `count` steps of the scale (wrapping round it), applied as semitones.
    void RisingPitchShiftingScale(const std::vector<int>& scale, int count);

    static float SemitonePitch(int semitoneCount);
    static int ScaleSemitones(const std::vector<int>& scale, int count);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void DestroySelf();
};

} // namespace sb
