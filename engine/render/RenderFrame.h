#pragma once

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <vector>

namespace sb {

class Material;
class Mesh;
class Texture;

// Side of the square shadow map the backends render the directional light's depth into.
constexpr int ShadowMapSize = 2048;

// One drawn copy of a mesh: its world matrix and the matrix for its normals.
struct InstanceData {
    Mat4 model;
    glm::mat3 normal;
};
static_assert(sizeof(InstanceData) == 100, "instance data is uploaded as 25 packed floats");

// Geometry built on the CPU each frame (particles, trails): plain triangles.
struct DynamicVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};
static_assert(sizeof(DynamicVertex) == 36, "dynamic vertices are uploaded packed");

enum class DrawKind { MESH, DYNAMIC };

// One draw call: `count` instances of a mesh from `first` in the frame's instances, or `count`
// dynamic vertices from `first`.
struct DrawCommand {
    DrawKind kind = DrawKind::MESH;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr; // null in the shadow pass
    const ShaderInfo* shader = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool receiveShadows = true;
};

// What one camera sees, in the order it is drawn: clear (or sky), opaque, then transparent.
struct RenderView {
    int width = 1, height = 1;
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 cameraPosition{0, 0, 0};
    CameraClear clear = CameraClear::SOLID_COLOR;
    Color clearColor{0, 0, 0, 1};
    const Material* sky = nullptr; // drawn first when the camera clears to the sky

    Color ambient{0, 0, 0, 1};       // from the sky: what faces up receives
    Color ambientGround{0, 0, 0, 1}; // bounced off the ground: what faces down receives
    float exposure = 1;              // scales light before the tone curve
    Color grade{1, 1, 1, 1};         // multiplies the tone-mapped colour
    bool hasLight = false;
    Vec3 lightDirection{0, 0, 1}; // the way the light travels
    Color lightColor{0, 0, 0, 1}; // colour times intensity
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 0;
    Mat4 lightViewProjection{1};

    std::vector<DrawCommand> shadowDraws;
    std::vector<DrawCommand> draws;
};

// The interface drawn over every camera's view, in screen pixels (origin bottom-left), in one pass.
struct CanvasVertex {
    Vec2 position;
    Vec2 uv;
    std::uint32_t color; // RGBA8, red in the lowest byte
};
static_assert(sizeof(CanvasVertex) == 20, "canvas vertices are uploaded packed");

// How a canvas draw touches the stencil buffer: masks add one level where they draw and take it back
// after their children.
enum class StencilWrite : std::uint8_t { NONE, INCREMENT, DECREMENT };

// A run of triangles sharing a texture and stencil state. `stencilCompare` uses the usual comparison
// codes (0 off, 1 never, 2 less, 3 equal, 4 less-equal, 5 greater, 6 not-equal, 7 greater-equal,
// 8 always), testing `stencilRef` against the stored value.
struct CanvasDraw {
    const Texture* texture = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint8_t stencilRef = 0;
    std::uint8_t stencilCompare = 0;
    StencilWrite stencilWrite = StencilWrite::NONE;
    bool colorWrite = true;
};

struct CanvasDrawList {
    std::vector<CanvasVertex> vertices;
    std::vector<CanvasDraw> draws;
    void Clear() {
        vertices.clear();
        draws.clear();
    }
};

struct RenderStats {
    std::int64_t drawCalls = 0; // every draw the backend issues: sky, shadow, meshes, particles
    std::int64_t triangles = 0;
    std::int64_t shadowDrawCalls = 0;
    std::int64_t visibleObjects = 0; // mesh renderers drawn
    std::int64_t culledObjects = 0;  // mesh renderers outside the view
    std::int64_t particles = 0;
    std::int64_t views = 0;
    std::int64_t canvasDrawCalls = 0; // part of drawCalls
    std::int64_t uploadedTexels = 0;  // texture pixels a device backend sent to the GPU for the frame
};

struct RenderFrame {
    std::vector<RenderView> views;
    std::vector<InstanceData> instances;
    std::vector<DynamicVertex> vertices;
    CanvasDrawList canvas;
    RenderStats stats;
};

// Adds to every frame what is not seen through a camera (the interface). Lives as long as the scene's
// systems, so the renderer never outlives one.
class FrameContributor {
public:
    virtual ~FrameContributor() = default;
    virtual void Contribute(RenderFrame& frame) = 0;
};

// Draw calls and triangles a frame asks for, as every backend issues them.
RenderStats CountFrame(const RenderFrame& frame);

} // namespace sb
