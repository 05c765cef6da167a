#pragma once

#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace sb {

// What a phone's frame may ask of the renderer, shadow pass and interface included.
constexpr std::int64_t FrameDrawCallBudget = 150;
constexpr std::int64_t FrameTriangleBudget = 150000;

// `shatterbox render-budget [--section PATH]... [--width W --height H]`: plays sections with the
// expert bot, every ball explosive, drawing every frame offscreen on the GL device, and prints for
// each the heaviest frame's draw calls and triangles as the device counted them.
struct RenderBudgetOptions {
    std::vector<std::string> sections; // empty: every section template of the content
    int width = 540;
    int height = 960;
    double seconds = 60; // game time played at most per section
    std::int64_t maxDrawCalls = FrameDrawCallBudget;
    std::int64_t maxTriangles = FrameTriangleBudget;
    std::string pictures; // when set, each section's heaviest frame goes there as <section>.png
};

CLI::App* AddRenderBudgetCommand(CLI::App& app, RenderBudgetOptions& budget);
// One JSON line per section, then a summary line naming the heaviest. 0 when every frame kept within
// the budget; 1 when one did not, or the content cannot be had; 4 with no GL.
int RunRenderBudget(const RenderBudgetOptions& budget, const Options& options, std::ostream& out);

} // namespace sb
