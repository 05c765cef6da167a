/*
 * Turns frame times into whole stereo frame counts and appends submitted samples to one growing
 * buffer.
 */
#include "engine/backends/null/CaptureAudioBackend.h"

#include <cmath>

namespace sb {

int CaptureAudioBackend::FramesWanted(float deltaSeconds) {
    // Written negated so that NaN also returns 0.
    if (!(deltaSeconds > 0))
        return 0;
    // At 44100 Hz, 0.03125 s is 1378.125 frames: 1378 are returned and 0.125 is carried.
    carry_ += static_cast<double>(deltaSeconds) * rate_;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    return static_cast<int>(whole);
}

void CaptureAudioBackend::Submit(const float* interleavedStereo, int frames) {
    if (frames > 0)
        samples_.insert(samples_.end(), interleavedStereo,
                        interleavedStereo + static_cast<std::size_t>(frames) * 2);
}

} // namespace sb
