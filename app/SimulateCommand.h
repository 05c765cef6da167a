#pragma once

#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace sb {

// `shatterbox simulate`: the playtest bot plays levels headless, one JSON line a run, and can
// write a difficulty report, record a run or replay one.
struct SimulateOptions {
    std::optional<std::int64_t> level;
    std::string levels; // "A..B"
    std::int64_t seed = 0;
    std::string cohort;
    std::int64_t runs = 1;
    std::int64_t botSeed = 1;
    std::string section;
    std::string report;
    std::string record;
    std::string replay;
};

CLI::App* AddSimulateCommand(CLI::App& app, SimulateOptions& simulate);
// 0 when every run was played; 2 for bad arguments or files, 1 when the game cannot be set up,
// 3 when a replay did not give the recorded run again.
int RunSimulate(const SimulateOptions& simulate, const Options& options, std::ostream& out);

} // namespace sb
