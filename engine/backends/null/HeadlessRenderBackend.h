#pragma once

// Null render backend: no GPU.
// Implements:
//  - RenderBackend: draws nothing, counts what each frame would cost (draw calls, triangles) and
//    keeps running totals, for tests, scripts and benchmarks. Pictures are refused: it has no pixels
//    to give, and a made-up picture would pass for a real one.

#include "engine/render/RenderBackend.h"

#include <cstdint>

namespace sb {

class HeadlessBackend final : public RenderBackend {
public:
    void Execute(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return last_; }
    std::int64_t FrameCount() const { return frames_; }
    std::int64_t TotalDrawCalls() const { return totalDrawCalls_; }
    std::int64_t TotalTriangles() const { return totalTriangles_; }

private:
    RenderStats last_;
    std::int64_t frames_ = 0, totalDrawCalls_ = 0, totalTriangles_ = 0;
};

} // namespace sb
