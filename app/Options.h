#pragma once

#include "src/meta/LocalPublisherSdkDef.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sb {

// The longest run the command line or a script can ask for: a day of game time. Beyond it a typo
// (or "1e308") would hold a machine for ever.
constexpr double MaxRunSeconds = 24 * 3600;
constexpr long MaxRunFrames = static_cast<long>(MaxRunSeconds * 60);
// Larger than any screen or GL framebuffer we could be given.
constexpr int MaxScreenPixels = 16384;

// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string scene = "scenes/main";
    std::string contentDir;
    std::string dataDir;
    bool noSave = false; // play on a throwaway data folder: nothing read or kept
    std::string logLevel = "info";
    std::string script;
    int width = 540;
    int height = 960;
    double frameDelta = 1.0 / 60.0;
    // Testing aids: the wall clock's start (Unix seconds) and its speed against the run's own time.
    std::optional<std::int64_t> now;
    std::optional<double> clockRate;
    LocalPublisherSdkOverrides sdk;
};

} // namespace sb
