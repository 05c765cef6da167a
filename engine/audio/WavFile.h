#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace sb {

class ContentDatabase;

// Reads a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits, or 32/64-bit floats, 1 to 8 channels.
// Null with the reason in `error` when the bytes are not such a file.
std::shared_ptr<AudioClip> DecodeWav(const std::string& bytes, std::string name, std::string& error);
// The clip as a 16-bit PCM WAV file.
std::string EncodeWav(const AudioClip& clip);

// Lets content name WAV files as clips ("audio/sfx/shot" finds audio/sfx/shot.wav).
void RegisterAudioLoaders(ContentDatabase& db);

} // namespace sb
