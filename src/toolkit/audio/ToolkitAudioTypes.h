#pragma once

namespace sb {

// Lets content name the toolkit's audio components (AudioManager, SFXInstance). Idempotent.
void RegisterToolkitAudioTypes();

} // namespace sb
