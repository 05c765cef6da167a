#include "engine/backends/sdl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <fmt/format.h>

namespace sb {

namespace {
// SDL's video and the GL driver stay up for the rest of the run once started: windows come and go
// (tests, screenshots) without loading Mesa again, and what the driver allocates once stays
// reachable instead of being cut loose when SDL unloads it. The first window decides whether the
// run is offscreen.
bool StartVideo(bool offscreen, std::string& error) {
    static bool started = false;
    if (started)
        return true;
    if (offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as touches and clicks as clicks; neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no video device: {}", SDL_GetError());
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = fmt::format("no GL driver: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    started = true;
    return true;
}
} // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& error) {
    if (!StartVideo(settings.offscreen, error))
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Without a display SDL falls back to drivers that show nothing; a window nobody can see is not
    // a window, unless the developer chose that driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (!settings.offscreen && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(chosen && SDL_strcmp(chosen, driver) == 0)) {
        error = fmt::format("no display to open a window on (SDL fell back to its '{}' driver)", driver);
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable && !settings.offscreen)
        flags |= SDL_WINDOW_RESIZABLE;
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->offscreen_ = settings.offscreen;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->window_) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = fmt::format("no OpenGL ES 3.0 context: {}", SDL_GetError());
        return nullptr; // the destructor closes the window
    }
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        error = fmt::format("the GL context is not OpenGL ES 3.0 or later ({})",
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.vsync && !settings.offscreen ? 1 : 0);
    return w;
}

GlWindow::~GlWindow() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
}

std::uint32_t GlWindow::WindowId() const {
    return SDL_GetWindowID(window_);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

std::string GlWindow::Describe() const {
    return fmt::format("SDL {} driver, {} ({})", SDL_GetCurrentVideoDriver(),
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

void GlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

bool GlWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    DrawableSize(width, height);
    if (width <= 0 || height <= 0)
        return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

} // namespace sb
