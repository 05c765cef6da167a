#pragma once

#include "app/Game.h"
#include "app/ScriptRunner.h"

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace sb {

// What the command line asks of the window: a screenshot instead of play.
struct WindowOptions {
    std::string screenshot; // PNG file to write; empty plays in a window
    double at = 0;          // seconds into the run, at the fixed frame delta
    bool stats = false;     // print frame-time percentiles, draw calls and triangles once a second
};

// Adds --screenshot, --at and --stats.
void AddWindowOptions(CLI::App& app, WindowOptions& options);

// Plays in a portrait, resizable window at the game's frame-rate target (60 unless set) until it is closed or
// the game quits. The mouse's left button is the pointer, touches are fingers, Escape is the back button.
// Returns the process exit code.
int RunWindowed(Game& game, ScriptRunner* script, std::ostream& out, bool printStats = false);

// Runs frames at the fixed delta offscreen (no display needed) until `at` seconds in, draws that frame
// with OpenGL ES and writes it as a PNG. Returns the process exit code.
int RunScreenshot(Game& game, ScriptRunner* script, std::ostream& out, const WindowOptions& options);

} // namespace sb
