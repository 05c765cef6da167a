#pragma once

#include "src/meta/LocalPublisherSdkDef.h"

#include <optional>
#include <string>

namespace sb {

// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string scene = "scenes/main";
    std::string contentDir;
    std::string dataDir;
    std::string logLevel = "info";
    std::string script;
    int width = 540;
    int height = 960;
    double frameDelta = 1.0 / 60.0;
    LocalPublisherSdkOverrides sdk;
};

} // namespace sb
