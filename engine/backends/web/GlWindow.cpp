/*
 * Opens a WebGL 2 context on the page's canvas and keeps the drawing buffer in step with the
 * canvas's layout size. Open creates the context, makes it current and calls FollowPage once;
 * later calls to FollowPage pick up changes of layout or pixel ratio. The size it stores is what
 * drawing, describing and reading back use.
 */
#include "engine/backends/web/GlWindow.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <cmath>

namespace sb {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 is the browser's form of OpenGL ES 3.0.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque drawing buffer, so alpha left by drawing does not let the page show through.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = true; // the interface's masks
    attributes.antialias = true;
    // Pictures are read back after drawing, in the same task.
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(settings.canvas.c_str(), &attributes);
    // Emscripten returns zero or a negative error code instead of a handle on failure.
    if (context <= 0) {
        error = fmt::format("this browser gives no WebGL 2 context on {} (error {})", settings.canvas,
                            static_cast<int>(context));
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<GlWindow> window(new GlWindow());
    window->canvas_ = settings.canvas;
    window->context_ = static_cast<int>(context);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(settings.canvas.c_str(), &cssWidth, &cssHeight);
    // A canvas without a layout size takes the settings' size. This comes before FollowPage, which
    // measures the canvas.
    if (cssWidth < 1 || cssHeight < 1)
        emscripten_set_canvas_element_size(settings.canvas.c_str(), settings.width, settings.height);
    window->FollowPage();
    return window;
}

GlWindow::~GlWindow() {
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
}

bool GlWindow::FollowPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    int width = width_, height = height_;
    if (cssWidth >= 1 && cssHeight >= 1) {
        const double ratio = emscripten_get_device_pixel_ratio();
        // Rounded to the nearest device pixel: 411 CSS pixels at a ratio of 2.625 are 1078.875, so
        // 1079.
        width = static_cast<int>(std::lround(cssWidth * ratio));
        height = static_cast<int>(std::lround(cssHeight * ratio));
    } else {
        emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height);
    }
    // Resizing a canvas clears its drawing buffer, so an unchanged size must leave it alone.
    if (width == width_ && height == height_)
        return false;
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    width_ = width;
    height_ = height;
    return true;
}

void GlWindow::DrawableSize(int& width, int& height) const {
    width = width_;
    height = height_;
}

void GlWindow::WindowSize(int& width, int& height) const {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    width = static_cast<int>(std::lround(cssWidth));
    height = static_cast<int>(std::lround(cssHeight));
    // With no CSS size to report, the drawing size stands in, which keeps the result usable as a
    // divisor.
    if (width < 1 || height < 1) {
        width = width_;
        height = height_;
    }
}

std::string GlWindow::Describe() const {
    // glGetString can return null, which cannot be formatted as a string; Describe prints a
    // question mark instead.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return fmt::format("canvas {} of {} x {} px, {} ({})", canvas_, width_, height_, version ? version : "?",
                       renderer ? renderer : "?");
}

bool GlWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    if (width <= 0 || height <= 0)
        return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // Framebuffer 0 is the canvas itself, and it stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

} // namespace sb
