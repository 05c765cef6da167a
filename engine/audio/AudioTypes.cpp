/*
 * Registers the five audio types with the engine's type registry, so code that looks types up
 * there can find them.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Types.h"

namespace sb {

void RegisterAudioTypes() {
    Types::Register<AudioClip>();
    Types::Register<AudioMixer>();
    Types::Register<AudioMixerGroup>();
    Types::Register<AudioSource>();
    Types::Register<AudioListener>();
}

} // namespace sb
