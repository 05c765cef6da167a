// Pictures in the page: the canvas's own WebGL 2 context draws them, as the window's does on the
// desktop.
#include "app/FrameCapture.h"
#include "app/FramePicture.h"
#include "app/Game.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/web/GlWindow.h"

namespace sb {

FrameCapture::FrameCapture() = default;
FrameCapture::~FrameCapture() = default;

void FrameCapture::UseDevice(GlWindow* window, GlBackend* backend) {
    window_ = window;
    backend_ = backend;
}

std::shared_ptr<GlBackend> FrameCapture::OpenOffscreen(Game&, std::string& error) {
    // The page opens its canvas before the game's first frame and lends it with UseDevice.
    error = "the page has one canvas, lent to pictures by the page itself";
    return nullptr;
}

bool FrameCapture::Write(Game& game, const std::string& file, std::string& error) {
    if (!window_ || !backend_) {
        error = "no canvas to draw the picture on";
        return false;
    }
    return DrawAndWriteFrame(game, *window_, *backend_, file, error);
}

} // namespace sb
