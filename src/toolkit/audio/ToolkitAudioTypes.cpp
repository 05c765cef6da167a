/*
 * Passes both audio components to the type registry, with no guard against repeated calls here.
 */
#include "src/toolkit/audio/ToolkitAudioTypes.h"

#include "engine/base/Types.h"
#include "src/toolkit/audio/AudioManager.h"
#include "src/toolkit/audio/SFXInstance.h"

namespace sb {

void RegisterToolkitAudioTypes() {
    Types::Register<AudioManager>();
    Types::Register<SFXInstance>();
}

} // namespace sb
