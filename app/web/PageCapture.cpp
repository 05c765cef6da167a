// Pictures in the page: the canvas's own WebGL 2 context draws them, as the window's does on the
// desktop.
#include "app/FrameCapture.h"
#include "app/Game.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/web/GlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <fmt/format.h>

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
    RenderFrame frame;
    game.GetScene().System<RenderSystem>().BuildFrame(frame);
    backend_->Execute(frame);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!window_->ReadPixels(pixels, w, h)) {
        error = "cannot read the rendered frame back";
        return false;
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255; // opaque, whatever blending left in the alpha channel
    if (!WritePng(file, w, h, pixels)) {
        error = fmt::format("cannot write {}", file);
        return false;
    }
    return true;
}

} // namespace sb
