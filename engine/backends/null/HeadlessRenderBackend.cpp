/*
 * Replaces the last frame's counts and adds its draw calls and triangles to running totals.
 */
#include "engine/backends/null/HeadlessRenderBackend.h"

namespace sb {

void HeadlessBackend::Execute(const RenderFrame& frame) {
    last_ = CountFrame(frame);
    ++frames_;
    totalDrawCalls_ += last_.drawCalls;
    totalTriangles_ += last_.triangles;
}

} // namespace sb
