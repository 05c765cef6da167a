#pragma once

#include "engine/render/RenderFrame.h"

namespace sb {

// Turns a frame description into pixels. The backends live in engine/backends/: null/ (headless)
// and gles3/ (OpenGL ES 3).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Execute(const RenderFrame& frame) = 0;
    // What the last frame cost: draw calls and triangles issued.
    virtual const RenderStats& LastStats() const = 0;
};

} // namespace sb
