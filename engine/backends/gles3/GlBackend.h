#pragma once

// OpenGL ES 3.0 render backend (functions loaded by libepoxy).
// Implements:
//  - RenderBackend: the light's shadow map, per camera the clear or the sky, instanced opaque
//    batches, transparent objects, particles and trails
//  - GLSL programs read from the content's shader folder, with errors reported, not fatal

#include "engine/base/Object.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sb {

class Texture;

// Draws frames with OpenGL ES 3.0 into the current context's default framebuffer: the light's
// shadow map first, then per camera the clear or sky, opaque batches (instanced), transparent
// objects, particles and trails. GLSL programs are read from `shaderDir` (content/shaders).
class GlBackend final : public RenderBackend {
public:
    // Needs a current GL ES 3 context. Check Ready(): a backend whose programs did not build draws
    // only what it can and logs what it cannot.
    explicit GlBackend(std::filesystem::path shaderDir);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // The size of the framebuffer drawn into; views are drawn at the size they were built for.
    void SetTargetSize(int width, int height);
    void Execute(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return last_; }
    bool CanRenderToPixels() const override { return true; }
    // Into a framebuffer of its own, kept for the next picture of the same size.
    bool RenderToPixels(const RenderFrame& frame, int width, int height,
                        std::vector<std::uint8_t>& rgba) override;

private:
    // The frame's camera views into `framebuffer`; `opaque` makes every clear's alpha 1 (the screen).
    void DrawViews(const RenderFrame& frame, unsigned int framebuffer, int width, int height, bool opaque,
                   RenderStats& stats);

    struct Program;
    struct GpuMesh;
    struct GpuTexture;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ready_ = false;
    std::string error_;
    RenderStats last_;
};

} // namespace sb
