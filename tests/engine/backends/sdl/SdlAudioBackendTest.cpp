/*
 * Opens the SDL audio backend on the dummy driver, asks how many frames it wants, submits them and
 * asks again.
 */
#include "engine/backends/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace sb::testing {
namespace {

// The dummy driver accepts and drains sound without hardware, so the device path runs anywhere.
TEST(SdlAudioBackend, OpensAQueueAndTopsItUpToTheLatency) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlAudioBackend::Open(error, 48000, 0.05f);
    if (!backend)
        GTEST_SKIP() << "no SDL audio here: " << error;
    EXPECT_EQ(backend->DriverName(), "dummy");
    EXPECT_GT(backend->SampleRate(), 0);
    const int wanted = backend->FramesWanted(1.0f / 60.0f);
    EXPECT_GT(wanted, 0);
    // A latency of 0.05 s is a twentieth of the rate: at most 2401 frames at 48000 Hz, with one
    // spare for rounding.
    EXPECT_LE(wanted, backend->SampleRate() / 20 + 1);
    // Two floats per frame, left and right.
    std::vector<float> frames(static_cast<std::size_t>(wanted) * 2, 0.1f);
    backend->Submit(frames.data(), wanted);
    EXPECT_EQ(backend->SubmittedFrames(), static_cast<std::uint64_t>(wanted));
    // What is still queued counts against the next request, so it cannot grow.
    EXPECT_LE(backend->FramesWanted(1.0f / 60.0f), wanted);
}

} // namespace
} // namespace sb::testing
