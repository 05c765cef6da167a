#pragma once

#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace sb {

// `shatterbox check-content [--content DIR] [--play N]`: every fault the content has, one a line.
struct CheckContentOptions {
    int play = 0; // tries of the expert bot on every section template; 0 plays none
};

CLI::App* AddCheckContentCommand(CLI::App& app, CheckContentOptions& check);
// 0 when the content has no fault, 1 when it has any (each printed), 2 when the game cannot be set up.
int RunCheckContent(const CheckContentOptions& check, const Options& options, std::ostream& out);

} // namespace sb
