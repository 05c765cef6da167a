#pragma once

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace sb {

// Turns a frame description into pixels. The backends live in engine/backends/: null/ (headless)
// and gles3/ (OpenGL ES 3).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Execute(const RenderFrame& frame) = 0;
    // What the last frame cost: draw calls and triangles issued.
    virtual const RenderStats& LastStats() const = 0;

    // Whether this backend can draw pictures that are read back (a device; not the counting one).
    virtual bool CanRenderToPixels() const { return false; }
    // Draws the frame's camera views (no interface) into an offscreen picture of width x height and
    // reads it back into `rgba`: RGBA8, bottom row first, with the alpha the clear and the draws leave.
    // Does not count as a frame. False, `rgba` untouched, when it cannot.
    virtual bool RenderToPixels(const RenderFrame& /*frame*/, int /*width*/, int /*height*/,
                                std::vector<std::uint8_t>& /*rgba*/) {
        return false;
    }
};

} // namespace sb
