#pragma once

#include "app/Game.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// Draws what the game shows now through `backend` into `window`'s framebuffer, reads it back and
// writes it as an opaque PNG. The window is the desktop's or the page's: both read their pixels back
// the same way.
template <class Window>
bool DrawAndWriteFrame(Game& game, Window& window, GlBackend& backend, const std::string& file,
                       std::string& error) {
    RenderFrame frame;
    game.GetScene().System<RenderSystem>().BuildFrame(frame);
    backend.Execute(frame);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!window.ReadPixels(pixels, w, h)) {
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
