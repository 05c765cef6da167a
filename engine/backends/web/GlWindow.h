#pragma once

// Web window backend: the page's canvas and its WebGL 2 context.
// Implements:
//  - the canvas the game draws into, sized in device pixels (the page's CSS size times the device
//    pixel ratio)
//  - the WebGL 2 context the gles3 renderer draws into (GL ES 3.0), reading pixels back
//  - presenting, which the browser does itself at the end of each animation frame

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb {

struct WindowSettings {
    std::string title;              // the page's title
    std::string canvas = "#canvas"; // CSS selector of the canvas
    int width = 540;                // used only when the page gives the canvas no size
    int height = 960;
    bool offscreen = false; // pictures (screenshots, thumbnails): the same canvas's context
};

class GlWindow {
public:
    // Null with the reason in `error` when the browser has no WebGL 2.
    static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Device pixels GL draws into.
    void DrawableSize(int& width, int& height) const;
    // CSS pixels, as pointer events report them.
    void WindowSize(int& width, int& height) const;
    // Sizes the drawing buffer to the canvas's CSS size times the device pixel ratio. True when it
    // changed.
    bool FollowPage();
    std::string Describe() const;
    void Present() {}
    // The colour buffer as RGBA8, bottom row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

private:
    GlWindow() = default;
    std::string canvas_;
    int context_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace sb
