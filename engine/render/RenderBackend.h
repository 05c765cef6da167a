#pragma once

#include "engine/render/RenderFrame.h"

#include <cstdint>

namespace sb {

// Turns a frame description into pixels (or into nothing, headless).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Execute(const RenderFrame& frame) = 0;
    // What the last frame cost: draw calls and triangles issued.
    virtual const RenderStats& LastStats() const = 0;
};

// Draws nothing; counts what a frame would cost, for tests, scripts and benchmarks.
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
