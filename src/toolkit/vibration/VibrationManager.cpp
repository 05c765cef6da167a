/*
 * Filters vibration requests and passes the ones that survive to the device. A request without a
 * time takes one from the bound source, or from the process clock when none is bound, then goes
 * through the same checks as a timed one: the player's switch first, then strength and time since
 * the last accepted vibration. That last vibration is static state shared by all callers, so one
 * caller's strong buzz can silence another's weaker one.
 */
#include "src/toolkit/vibration/VibrationManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/DeviceBridge.h"
#include "src/toolkit/vibration/AndroidVibrationManager.h"

#include <fmt/format.h>

namespace sb::Vibration {

namespace {

// Built on first use, so a source can be bound whatever the order of static initialisation.
std::function<float()>& TimeSource() {
    static std::function<float()> source;
    return source;
}

// Without a game clock, seconds on the process clock since the first vibration asked (counted
// again from a clock put in place since: two clocks' readings do not compare).
float SecondsSinceStart() {
    static const Clock* clock = nullptr;
    static double start = 0;
    if (clock != &Clock::Current()) {
        clock = &Clock::Current();
        start = clock->RealSeconds();
    }
    // Subtracted as doubles and narrowed afterwards, so a large clock reading does not cost the
    // short delays their precision.
    return static_cast<float>(clock->RealSeconds() - start);
}

} // namespace

const char* VibrationManager::Name(VibrationType type) {
    switch (type) {
    case VibrationType::SMALL:
        return "SMALL";
    case VibrationType::MEDIUM:
        return "MEDIUM";
    case VibrationType::BIG:
        return "BIG";
    }
    return "UNKNOWN";
}

void VibrationManager::SetTimeSource(std::function<float()> gameTime) {
    TimeSource() = std::move(gameTime);
}

void VibrationManager::Vibrate(VibrationType type) {
    Vibrate(type, TimeSource() ? TimeSource()() : SecondsSinceStart());
}

void VibrationManager::Vibrate(VibrationType type, float gameTime) {
    if (!Enabled) {
        if (LogEnabled)
            Log::Info("Vibration disabled");
        return;
    }
    const float elapsed = gameTime - lastVibrationFrameTime;
    // With a delay of 0.1, a SMALL 0.05 s after a MEDIUM is dropped, while a BIG at the same
    // moment passes because it is stronger.
    if (elapsed < MinDelay && lastVibrationType >= type) {
        if (LogEnabled)
            Log::Info(fmt::format("Vibration ignored (lower or equal type {} / {} and delay not done {}) ",
                                  Name(type), Name(lastVibrationType), elapsed));
        return;
    }
    // Recorded for accepted requests only, so ignored ones do not prolong the wait.
    lastVibrationFrameTime = gameTime;
    lastVibrationType = type;

    std::int64_t length = 0;
    std::int32_t amplitude = -1;
    switch (type) {
    case VibrationType::BIG:
        length = AndroidBigLen;
        amplitude = AndroidBigAmplitude;
        break;
    case VibrationType::MEDIUM:
        length = AndroidMediumLen;
        amplitude = AndroidMediumAmplitude;
        break;
    case VibrationType::SMALL:
        length = AndroidSmallLen;
        amplitude = AndroidSmallAmplitude;
        break;
    }
    // A bridged vibrator takes the length alone; the amplitude matters only on the other path.
    if (const auto& vibrator = DeviceBridges::Vibrator())
        vibrator(length);
    else
        AndroidVibrationManager::CreateOneShot(length, amplitude);
    if (LogEnabled)
        Log::Info(std::string("Vibrate ") + Name(type));
}

void VibrationManager::Reset() {
    Enabled = true;
    MinDelay = 0.1f;
    AndroidSmallLen = 25;
    AndroidSmallAmplitude = 64;
    AndroidMediumLen = 100;
    AndroidMediumAmplitude = 128;
    AndroidBigLen = 300;
    AndroidBigAmplitude = -1;
    LogEnabled = true;
    lastVibrationFrameTime = -1;
    lastVibrationType = VibrationType::SMALL;
}

} // namespace sb::Vibration
