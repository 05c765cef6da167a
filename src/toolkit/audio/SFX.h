#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace sb {

class SFXInstance;

// A sound effect as effects author it: a clip, an optional template of its own (an object with an
// SFXInstance and its audio source) and a mixer group. Played as a short-lived SFXInstance attached to
// a transform.
struct SFX {
    AssetRef<SceneObject> customPrefab;
    AssetRef<AudioClip> clip;
    AssetRef<AudioMixerGroup> group;

    void Reflect(Reflector& r);

    // An effect has a sound when it names a clip or a template to play.
    bool IsSet() const { return customPrefab || clip; }
    // Plays under `parent` (local position zero). None when there is nothing to play or no scene to
    // play it in.
    SFXInstance* Play(SceneObject& parent) const;
};

} // namespace sb
