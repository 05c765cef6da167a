#pragma once

#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace sb {

// `shatterbox lookbook --out DIR [--width W --height H]`: one picture per ambiance with the showcase
// section in play, and one per boss section, drawn offscreen.
struct LookbookOptions {
    std::string out;
    int width = 540;
    int height = 960;
};

CLI::App* AddLookbookCommand(CLI::App& app, LookbookOptions& lookbook);
// Writes the pictures and `lookbook.json` (each picture's file, what it shows, the screen box of its
// lone glass target and the frame's draw calls and triangles). 0 on success; 1 when the content or
// the device cannot be had, 4 with no GL at all.
int RunLookbook(const LookbookOptions& lookbook, const Options& options, std::ostream& out);

} // namespace sb
