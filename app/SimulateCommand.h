#pragma once

#include "app/Options.h"
#include "src/playtest/SimulateRun.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace sb {

// `shatterbox simulate`: the playtest bot plays levels headless, one JSON line a run, and can
// write a difficulty report, record a run or replay one. The options fill the plan as given.
CLI::App* AddSimulateCommand(CLI::App& app, SimulatePlan& simulate);
// 0 when every run was played; 2 for bad arguments or files, 1 when the game cannot be set up,
// 3 when a replay did not give the recorded run again or its record is malformed; 130 or 143 when
// stopped by SIGINT or SIGTERM (the throwaway folders are removed first).
int RunSimulate(SimulatePlan simulate, const Options& options, std::ostream& out);

} // namespace sb
