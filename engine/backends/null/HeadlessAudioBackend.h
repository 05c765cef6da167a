#pragma once

// Null audio backend: no sound card.
// Implements:
//  - AudioBackend: mixes nothing; playback still advances on the scene's unscaled time.

#include "engine/audio/AudioBackend.h"

namespace sb {

// What the scene uses when no backend is set, as an object a caller can hand around.
class HeadlessAudioBackend final : public AudioBackend {
public:
    bool Mixes() const override { return false; }
    int SampleRate() const override { return 48000; }
    int FramesWanted(float) override { return 0; }
    void Submit(const float*, int) override {}
};

} // namespace sb
