/*
 * Picks the GL device a picture is drawn with and hands the work to DrawAndWriteFrame. A window
 * and backend lent through UseDevice are used as they are; otherwise OpenOffscreen makes a pair on
 * first need and keeps it for later pictures.
 */
#include "app/FrameCapture.h"
#include "app/FramePicture.h"

#include "app/Game.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/scene/Screen.h"

namespace sb {

FrameCapture::FrameCapture() = default;

// This drops one reference to the backend. Whoever else holds the pointer from OpenOffscreen must
// let go first, as RunHeadless does at its end.
FrameCapture::~FrameCapture() {
    // GL objects go while their context is still current.
    ownBackend_.reset();
    ownWindow_.reset();
}

void FrameCapture::UseDevice(GlWindow* window, GlBackend* backend) {
    window_ = window;
    backend_ = backend;
}

std::shared_ptr<GlBackend> FrameCapture::OpenOffscreen(Game& game, std::string& error) {
    if (!ownWindow_) {
        WindowSettings settings;
        settings.width = Screen::Width();
        settings.height = Screen::Height();
        settings.offscreen = true;
        ownWindow_ = GlWindow::Open(settings, error);
        if (!ownWindow_)
            return nullptr;
        // Made after the window, whose GL context it works in.
        ownBackend_ = std::make_shared<GlBackend>(game.Content().Root() / "shaders");
    }
    return ownBackend_;
}

bool FrameCapture::Write(Game& game, const std::string& file, std::string& error) {
    GlWindow* window = window_;
    GlBackend* backend = backend_;
    if (!window || !backend) {
        if (!OpenOffscreen(game, error))
            return false;
        int w = 0, h = 0;
        ownWindow_->DrawableSize(w, h);
        // A lent backend keeps the size its driver gave it; this one has no driver to set it.
        ownBackend_->SetTargetSize(w, h);
        window = ownWindow_.get();
        backend = ownBackend_.get();
    }
    return DrawAndWriteFrame(game, *window, *backend, file, error);
}

} // namespace sb
