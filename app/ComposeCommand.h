#pragma once

#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace sb {

// `shatterbox compose --level N --seed S [--cohort C]`: which sections a level index and seed produce.
struct ComposeOptions {
    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort;
};

// Adds the sub-command to the command line; the returned command is set when it was chosen.
CLI::App* AddComposeCommand(CLI::App& app, ComposeOptions& compose);
// Prints the composition as JSON; 0 on success, 1 (with the error logged) when the content cannot be read.
int RunCompose(const ComposeOptions& compose, const Options& options, std::ostream& out);

} // namespace sb
