#pragma once

namespace sb {

// Lets content name the audio types: clips, mixers and groups, sources and the listener. Idempotent.
void RegisterAudioTypes();

} // namespace sb
