/*
 * Tallies what a finished frame asks the backend to draw, by walking its views and canvas on top
 * of the counters already gathered while the frame was built.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/Mesh.h"

namespace sb {

RenderStats CountFrame(const RenderFrame& frame) {
    RenderStats s = frame.stats;
    // Only the totals recounted below restart; visible, culled and particle counts pass through
    // unchanged.
    s.drawCalls = s.triangles = s.shadowDrawCalls = 0;
    s.views = static_cast<std::int64_t>(frame.views.size());
    auto triangles = [](const DrawCommand& d) -> std::int64_t {
        // Here count is vertices: 30 make 10 triangles. For a mesh it is instances: 12 triangles
        // drawn 10 times make 120.
        if (d.kind == DrawKind::DYNAMIC)
            return d.count / 3;
        return d.mesh ? static_cast<std::int64_t>(d.mesh->TriangleCount()) * d.count : 0;
    };
    for (const RenderView& v : frame.views) {
        if (v.sky) {
            ++s.drawCalls;
            ++s.triangles; // one triangle over the whole screen
        }
        for (const DrawCommand& d : v.shadowDraws) {
            ++s.drawCalls;
            ++s.shadowDrawCalls;
            s.triangles += triangles(d);
        }
        for (const DrawCommand& d : v.draws) {
            ++s.drawCalls;
            s.triangles += triangles(d);
        }
    }
    s.canvasDrawCalls = static_cast<std::int64_t>(frame.canvas.draws.size());
    s.drawCalls += s.canvasDrawCalls;
    for (const CanvasDraw& d : frame.canvas.draws)
        s.triangles += d.count / 3;
    return s;
}

} // namespace sb
