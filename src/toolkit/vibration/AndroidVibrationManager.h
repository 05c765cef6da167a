#pragma once

#include "engine/platform/DeviceBridge.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sb::Vibration {

// The Android system vibrator, reached through the device's Android bridge. Without an Android
// runtime (desktop) every call is logged once and does nothing; the queries answer false.
class AndroidVibrationManager {
public:
    static void CreateOneShot(std::int64_t milliseconds);
    static void CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude);
    static void CreateWaveform(const std::vector<std::int64_t>& timings, std::int32_t repeat);
    static void CreateWaveform(const std::vector<std::int64_t>& timings,
                               const std::vector<std::int32_t>& amplitudes, std::int32_t repeat);
    static bool HasVibrator();
    static bool HasAmplituideControl();
    static void Cancel();
    static bool IsSupport() { return true; }

    // The device's Android SDK level, read once; -1 when it cannot be read.
    static int SdkLevel();
    // Forgets everything cached (a new bridge was installed).
    static void Reset();

private:
    static bool Ready();
    static std::int32_t DefaultAmplitude();
    static JavaObject EffectClass();
    static void VibrateWith(const JavaValue& effect);
};

} // namespace sb::Vibration
