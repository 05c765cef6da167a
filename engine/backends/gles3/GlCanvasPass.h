#pragma once

// OpenGL ES 3.0 interface pass.
// Implements:
//  - the canvas draw list of a frame: one vertex upload, one draw per batch, alpha blending,
//    stencil masks (increment, test, decrement) over the finished 3D image

#include "engine/render/RenderFrame.h"

#include "engine/backends/gles3/Gl.h"

#include <functional>

namespace sb {

class Texture;

class GlCanvasPass {
public:
    GlCanvasPass();
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    // Draws into the bound framebuffer of width × height pixels with `program` (canvas.vert/.frag).
    // Counts its draws and triangles into `stats`.
    void Draw(const CanvasDrawList& list, GLuint program, int width, int height,
              const std::function<GLuint(const Texture*)>& textureFor, RenderStats& stats);

private:
    GLuint vao_ = 0, vbo_ = 0;
};

} // namespace sb
