/*
 * Uploads the frame's canvas vertices once, then replays the draw list in order, setting stencil,
 * colour mask and texture for each batch. The constructor records the vertex layout in a vertex
 * array that Draw reuses, so the constructor, Draw and the destructor all need the GL context
 * current. Draw sets the state it relies on, then turns depth testing and depth writes back on,
 * opens the masks and ends blending; culling, program and viewport stay as it set them.
 */
#include "engine/backends/gles3/GlCanvasPass.h"

#include <cstddef>

namespace sb {

namespace {
// Codes 0 and 8 both give GL_ALWAYS, and so does anything above 8, so no code can index past the
// table.
GLenum CompareFunction(std::uint8_t code) {
    static const GLenum functions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                       GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return code <= 8 ? functions[code] : GL_ALWAYS;
}
} // namespace

GlCanvasPass::GlCanvasPass() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, color)));
    glBindVertexArray(0);
}

GlCanvasPass::~GlCanvasPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlCanvasPass::Draw(const CanvasDrawList& list, GLuint program, int width, int height,
                        const std::function<GLuint(const Texture*)>& textureFor, RenderStats& stats) {
    if (list.draws.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(CanvasVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "u_screenSize"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(program, "u_mainTex"), 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha takes factor ONE so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 + 1 ×
    // 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Masks start from an empty stencil whatever the 3D pass left.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    for (const CanvasDraw& d : list.draws) {
        if (d.stencilCompare == 0 && d.stencilWrite == StencilWrite::NONE) {
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(CompareFunction(d.stencilCompare), d.stencilRef, 0xFF);
            // The count changes only where the stencil test passes, which lets masks nest: a mask
            // that tests EQUAL 1 and increments makes 2 only inside its parent. GL_INCR and
            // GL_DECR clamp at 255 and 0 instead of wrapping.
            const GLenum pass = d.stencilWrite == StencilWrite::INCREMENT   ? GL_INCR
                                : d.stencilWrite == StencilWrite::DECREMENT ? GL_DECR
                                                                            : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, pass);
            glStencilMask(d.stencilWrite == StencilWrite::NONE ? 0x00 : 0xFF);
        }
        // With colour off a batch can still write the stencil, so a mask can shape later batches
        // without being seen.
        const GLboolean c = d.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
        glBindTexture(GL_TEXTURE_2D, textureFor(d.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        ++stats.drawCalls;
        ++stats.canvasDrawCalls;
        stats.triangles += d.count / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the write masks, so a mask left at 0x00 by the last batch would block later
    // stencil clears.
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace sb
