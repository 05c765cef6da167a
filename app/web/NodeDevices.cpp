// The headless runner under node has no display and no GL: windowed play and pictures fail the way
// they do on a desktop without a display, and everything headless runs as natively.
#include "app/FrameCapture.h"
#include "app/NumberOption.h"
#include "app/WindowDriver.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/web/GlWindow.h"
#include "engine/base/Log.h"

#include <CLI/CLI.hpp>

namespace sb {

namespace {
constexpr const char* NoGl = "node has no GL: pictures are taken by the page in a browser";
} // namespace

FrameCapture::FrameCapture() = default;
FrameCapture::~FrameCapture() = default;

void FrameCapture::UseDevice(GlWindow* window, GlBackend* backend) {
    window_ = window;
    backend_ = backend;
}

std::shared_ptr<GlBackend> FrameCapture::OpenOffscreen(Game&, std::string& error) {
    error = NoGl;
    return nullptr;
}

bool FrameCapture::Write(Game&, const std::string&, std::string& error) {
    error = NoGl;
    return false;
}

void AddWindowOptions(CLI::App& app, WindowOptions& options) {
    app.add_option("--screenshot", options.screenshot,
                   "Render offscreen and write this PNG file, then exit (not under node)");
    app.add_option("--at", options.at, "Seconds into the run when the screenshot is taken")
        ->check(BoundedNumber(0, MaxRunSeconds))
        ->capture_default_str();
}

int RunWindowed(Game&, ScriptRunner*, std::ostream&, bool) {
    Log::Error("Cannot open the game window: node has no display (use --headless, or the page)");
    return 4;
}

int RunScreenshot(Game&, ScriptRunner*, std::ostream&, const WindowOptions&) {
    Log::Error(std::string("Cannot take the screenshot: ") + NoGl);
    return 4;
}

} // namespace sb
