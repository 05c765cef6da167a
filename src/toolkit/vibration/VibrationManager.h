#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sb::Vibration {

// Turns three strengths into device vibrations, drops a vibration that comes too soon after an equal
// or stronger one, and honours the player's setting. The game calls Vibrate and nothing else.
class VibrationManager {
public:
    // Ordered by strength.
    enum class VibrationType { SMALL = 0, MEDIUM = 1, BIG = 2 };

    static inline bool Enabled = true;
    static inline float MinDelay = 0.1f; // seconds
    static inline std::int64_t AndroidSmallLen = 25;
    static inline std::int32_t AndroidSmallAmplitude = 64;
    static inline std::int64_t AndroidMediumLen = 100;
    static inline std::int32_t AndroidMediumAmplitude = 128;
    static inline std::int64_t AndroidBigLen = 300;
    static inline std::int32_t AndroidBigAmplitude = -1; // the vibrator's default amplitude
    static inline bool LogEnabled = true;
    static inline float lastVibrationFrameTime = -1;
    static inline VibrationType lastVibrationType = VibrationType::SMALL;

    // Reads the game time from the time source.
    static void Vibrate(VibrationType type);
    static void Vibrate(VibrationType type, float gameTime);

    // Where Vibrate reads the game time: the app binds it to its scene's clock. Until then the time
    // since the program started is used.
    static void SetTimeSource(std::function<float()> gameTime);
    // Every value back to how the application starts.
    static void Reset();

    static const char* Name(VibrationType type);
};

using VibrationType = VibrationManager::VibrationType;

} // namespace sb::Vibration
