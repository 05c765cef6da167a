#pragma once

// SDL window backend: the game's window and its OpenGL ES 3.0 context.
// Implements:
//  - a window on screen, or offscreen with no display (SDL's offscreen driver, EGL pbuffer)
//  - the GL ES 3 context the gles3 renderer draws into, vsync, presenting, reading pixels back
//  - drawable and window sizes (high-density displays), resizing

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace sb {

struct WindowSettings {
    std::string title; // the program's name for its window
    int width = 540;
    int height = 960;
    bool resizable = true;
    // No display at all: SDL's offscreen driver with an EGL pbuffer (screenshots, tests, benchmarks).
    bool offscreen = false;
    bool vsync = true;
};

// An SDL window with a current OpenGL ES 3.0 context, on screen or offscreen.
class GlWindow {
public:
    // Null with the reason in `error` when there is no video device or no GL ES 3 context.
    static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    std::uint32_t WindowId() const;
    // Pixels GL draws into (may exceed the window's size on high-density displays).
    void DrawableSize(int& width, int& height) const;
    // Window units, as mouse events report them.
    void WindowSize(int& width, int& height) const;
    void SetSize(int width, int height);
    bool Offscreen() const { return offscreen_; }
    // The video driver and the GL implementation, for the log.
    std::string Describe() const;
    void Present();
    // The colour buffer as RGBA8, bottom row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
};

} // namespace sb
