#pragma once

#include "src/meta/LocalPublisherSdkDef.h"

#include <CLI/CLI.hpp>

namespace sb {

// The local publisher SDK's command-line switches: rewarded-video availability and result, privacy
// applicability and a cohort; each overrides the authored setting when given.
void AddPublisherSdkOptions(CLI::App& app, LocalPublisherSdkOverrides& overrides);

} // namespace sb
