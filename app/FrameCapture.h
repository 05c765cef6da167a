#pragma once

#include <memory>
#include <string>

namespace sb {

class Game;
class GlBackend;
class GlWindow;

// Writes what the game shows at this moment (3D scene and interface) to a PNG, drawn afresh with
// OpenGL ES: through the window's context when a driver lent one, otherwise through an offscreen
// context opened on first use (headless runs).
class FrameCapture {
public:
    FrameCapture();
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // The driver's own device; null goes back to an offscreen one.
    void UseDevice(GlWindow* window, GlBackend* backend);
    // Opens the offscreen device now rather than at the first picture, so the game can draw its own
    // pictures into textures from the start. Null, with the reason, when there is no GL.
    std::shared_ptr<GlBackend> OpenOffscreen(Game& game, std::string& error);
    bool Write(Game& game, const std::string& file, std::string& error);

private:
    GlWindow* window_ = nullptr;
    GlBackend* backend_ = nullptr;
    std::unique_ptr<GlWindow> ownWindow_;
    std::shared_ptr<GlBackend> ownBackend_;
};

} // namespace sb
