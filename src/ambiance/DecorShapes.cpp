/*
 * Builds distant scenery as merged triangle meshes, working from a table of named shapes assembled
 * out of simple primitives. Scattering turns an area, a count and a seed into placements, each
 * with its own variant. Mesh building then replays the shape's recipe for each placement, keeps
 * the pieces of one named part and appends them, already transformed, to a single vertex and index
 * list. Because a recipe's result depends on nothing but the variant, separate calls for the parts
 * of one shape line up as long as they are given the same placements.
 */
#include "src/ambiance/DecorShapes.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace sb {

namespace {

// Decor is seen from afar: round primitives at a fraction of their full slices and stacks, unless
// a piece is big on screen (a moon).
constexpr float FarDetail = 0.3f;

// Meshes are cached per type and detail for the life of the program and shared between callers, so
// the result must be treated as read-only. The key compares the detail exactly as a float, so two
// nearly equal details make two entries.
std::shared_ptr<Mesh> LowPrimitive(PrimitiveType type, float detail) {
    static std::map<std::pair<PrimitiveType, float>, std::shared_ptr<Mesh>> cache;
    // A reference into the map: filling the slot below fills the cache entry itself.
    auto& slot = cache[{type, detail}];
    if (!slot) {
        slot = std::make_shared<Mesh>();
        slot->primitive = type;
        slot->detail = detail;
        std::string error;
        slot->OnLoaded(error);
    }
    return slot;
}

// The shortest turn that brings the primitive's up axis to `dir`, so a piece that stays upright keeps
// its sides where they were authored.
Mat4 Aim(const Vec3& dir) {
    // The direction need not be unit length, but it must not be zero, since normalizing it would
    // give no usable axis. Rod drops very short pieces before they get here.
    const Vec3 y = glm::normalize(dir);
    const Vec3 axis = glm::cross(math::Up, y);
    const float c = glm::dot(math::Up, y);
    // Parallel directions leave no cross product to turn around. Straight up needs no turn, and
    // straight down takes a half turn about the right axis.
    if (glm::length(axis) < 1e-5f)
        return c > 0 ? Mat4(1.0f) : glm::mat4_cast(math::AngleAxis(180, math::Right));
    // The cross product's length is the sine and the dot product the cosine, so the angle comes
    // out between 0 and 180 degrees. For direction (1, 0, 0) they are 1 and 0, which gives 90.
    const float degrees = std::atan2(glm::length(axis), c) * math::Rad2Deg;
    return glm::mat4_cast(math::AngleAxis(degrees, glm::normalize(axis)));
}

// One primitive of a copy. The matrix takes it into the copy's own space, before the placement is
// applied, and the part name decides which merged mesh it ends up in.
struct Piece {
    std::string part;
    PrimitiveType primitive;
    Mat4 local;
    float detail = FarDetail;
};

// Builds the pieces of one copy; `v` is the copy's variant in [0, 1).
class ShapeBuilder {
public:
    explicit ShapeBuilder(float v) : variant(v) {}
    const float variant;
    std::vector<Piece> pieces;

    void Add(const std::string& part, PrimitiveType type, const Vec3& pos, const Vec3& size,
             const Vec3& up = {0, 1, 0}, float detail = FarDetail) {
        // Read from right to left: the size applies along the primitive's own axes, then the piece
        // is turned, then moved. Scaling after the turn would shear tilted pieces.
        Mat4 m = glm::translate(Mat4(1.0f), pos) * Aim(up) * glm::scale(Mat4(1.0f), size);
        pieces.push_back({part, type, m, detail});
    }
    // A cylinder from a to b, `width` across.
    void Rod(const std::string& part, const Vec3& a, const Vec3& b, float width) {
        const Vec3 d = b - a;
        const float len = glm::length(d);
        if (len <= 1e-4f)
            return;
        // The height is scaled by half the length because the cylinder primitive is two units
        // tall. Centred on the midpoint, it then reaches exactly from a to b.
        Add(part, PrimitiveType::CYLINDER, (a + b) * 0.5f, {width, len * 0.5f, width}, d);
    }
};

using ShapeFn = std::function<void(ShapeBuilder&)>;

constexpr PrimitiveType Cube = PrimitiveType::CUBE;
constexpr PrimitiveType Sphere = PrimitiveType::SPHERE;
constexpr PrimitiveType Cone = PrimitiveType::CONE;

// A point on a circle about the vertical axis: 0 degrees is +X and 90 degrees is +Z. With radius 1
// and height 0 it doubles as a unit direction.
Vec3 Around(float degrees, float radius, float y) {
    const float a = degrees * math::Deg2Rad;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// The recipes by name, built on first use. They run again for each part and each copy, so a recipe
// must give the same pieces for the same variant and keep no state between runs.
const std::map<std::string, ShapeFn>& Shapes() {
    static const std::map<std::string, ShapeFn> shapes = {
        {"pine",
         [](ShapeBuilder& b) {
             // The variant stretches heights but not widths: at 0.5, h is 1.2 and the trunk is
             // 1.68 tall, still 0.45 across.
             const float h = 1 + b.variant * 0.4f;
             b.Rod("trunk", {0, 0, 0}, {0, 1.4f * h, 0}, 0.45f);
             b.Add("leaf", Cone, {0, 2.4f * h, 0}, {2.8f, 2.6f * h, 2.8f});
             b.Add("leaf", Cone, {0, 3.8f * h, 0}, {2.1f, 2.2f * h, 2.1f});
             b.Add("leaf", Cone, {0, 5.0f * h, 0}, {1.3f, 1.7f * h, 1.3f});
         }},
        {"broadleaf",
         [](ShapeBuilder& b) {
             const float h = 1 + b.variant * 0.35f;
             b.Rod("trunk", {0, 0, 0}, {0, 2.8f * h, 0}, 0.5f);
             b.Rod("trunk", {0, 1.9f * h, 0}, {0.9f, 2.9f * h, 0.2f}, 0.25f);
             b.Add("leaf", Sphere, {0, 3.6f * h, 0}, {3.0f, 2.5f, 3.0f});
             b.Add("leaf", Sphere, {1.0f, 3.2f * h, 0.4f}, {1.9f, 1.7f, 1.9f});
             b.Add("leaf", Sphere, {-0.9f, 4.1f * h, -0.3f}, {1.8f, 1.6f, 1.8f});
         }},
        {"flowers",
         [](ShapeBuilder& b) {
             b.Add("leaf", Sphere, {0, 0.35f, 0}, {1.8f, 1.0f, 1.6f});
             for (int i = 0; i < 5; ++i)
                 b.Add("glow", Sphere, Around(72.0f * i + 40 * b.variant, 0.55f, 0.8f + 0.1f * (i % 2)),
                       {0.42f, 0.36f, 0.42f});
         }},
        {"palm",
         [](ShapeBuilder& b) {
             // A trunk that bends away from upright, fronds drooping from its crown.
             const float lean = 0.25f + b.variant * 0.2f;
             Vec3 at{0, 0, 0};
             for (int i = 0; i < 4; ++i) {
                 // Each segment leans further than the one before, which bends the trunk. With
                 // variant 0 the sideways steps are 0.075, 0.1375, 0.2 and 0.2625, so the crown
                 // ends 0.675 off the foot.
                 const Vec3 next = at + Vec3{lean * (0.3f + 0.25f * i), 1.35f, 0};
                 b.Rod("trunk", at, next, 0.5f - 0.05f * i);
                 at = next;
             }
             for (int i = 0; i < 7; ++i) {
                 const float a = 360.0f / 7 * i + 20 * b.variant;
                 const Vec3 out = Around(a, 1.0f, 0);
                 // A flattened sphere whose long axis points outwards and a little down. From here
                 // on `at` is the crown, where the loop above left it.
                 b.Add("leaf", Sphere, at + out * 1.3f + Vec3{0, -0.15f, 0}, {0.7f, 2.9f, 0.16f},
                       out + Vec3{0, -0.35f, 0});
             }
             b.Add("rock", Sphere, at + Vec3{0.25f, -0.35f, 0.1f}, {0.45f, 0.45f, 0.45f});
             b.Add("rock", Sphere, at + Vec3{-0.2f, -0.4f, 0.2f}, {0.45f, 0.45f, 0.45f});
         }},
        {"parasol",
         [](ShapeBuilder& b) {
             b.Rod("trunk", {0, 0, 0}, {0.3f, 3.2f, 0}, 0.14f);
             b.Add("glow", Cone, {0.3f, 3.35f, 0}, {3.6f, 0.9f, 3.6f}, {0.1f, 1, 0});
             b.Add("rock", Sphere, {1.4f, 0.1f, 0.6f}, {1.8f, 0.3f, 1.0f});
         }},
        {"lava_rock",
         [](ShapeBuilder& b) {
             b.Add("rock", Sphere, {0, 0.8f, 0}, {2.8f, 1.9f + b.variant, 2.3f}, {0.15f, 1, 0.05f});
             b.Add("rock", Sphere, {1.4f, 0.5f, 0.6f}, {1.5f, 1.2f, 1.4f});
             b.Add("rock", Cone, {-0.6f, 1.8f, -0.2f}, {1.1f, 3.0f + 1.5f * b.variant, 1.1f}, {-0.2f, 1, 0});
             b.Add("glow", Sphere, {0.2f, 0.02f, -0.4f}, {4.6f, 0.3f, 3.8f});
         }},
        {"volcano",
         [](ShapeBuilder& b) {
             // A mountain with a glowing crater and lava running down the side that faces the view.
             b.Add("rock", Cone, {0, 10, 0}, {44, 20, 44});
             b.Add("glow", Sphere, {0, 17.8f, 0}, {9.5f, 2.6f, 9.5f});
             for (int i = -1; i <= 1; ++i) {
                 // The three streams start close together and spread towards the foot, 1.8 apart
                 // at the top and 6.5 at the bottom, each a thin box stretched between its two
                 // ends.
                 const Vec3 top = Vec3{1.8f * i, 17.5f, -4.2f};
                 const Vec3 foot = Vec3{6.5f * i, 0.5f, -21.5f};
                 b.Add("glow", Cube, (top + foot) * 0.5f, {0.9f, glm::length(foot - top), 0.4f}, foot - top);
             }
         }},
        {"tower",
         [](ShapeBuilder& b) {
             const float h = 7 + b.variant * 7;
             b.Add("rock", Cube, {0, h * 0.5f, 0}, {3.2f, h, 3.2f});
             b.Add("trunk", Cube, {0, h + 0.2f, 0}, {3.5f, 0.4f, 3.5f});
             b.Rod("trunk", {0.6f, h, 0.6f}, {0.6f, h + 2.2f, 0.6f}, 0.1f);
             // Rounding down keeps the windows below the roof: variant 0.5 gives a height of 10.5
             // and 7 rows, the highest centred at 9.6.
             const int rows = static_cast<int>(h / 1.4f);
             for (int r = 0; r < rows; ++r) {
                 const float y = 1.2f + r * 1.4f;
                 for (float s : {-0.75f, 0.75f}) {
                     // The walls stand 1.6 from the centre, so panes centred at 1.62 stick out
                     // slightly instead of sharing the wall's surface. The +Z wall gets none.
                     b.Add("glow", Cube, {s, y, -1.62f}, {0.7f, 0.8f, 0.06f});
                     b.Add("glow", Cube, {1.62f, y, s}, {0.06f, 0.8f, 0.7f});
                     b.Add("glow", Cube, {-1.62f, y, s}, {0.06f, 0.8f, 0.7f});
                 }
             }
         }},
        {"dead_tree",
         [](ShapeBuilder& b) {
             const float h = 1 + b.variant * 0.4f;
             b.Rod("trunk", {0, 0, 0}, {0.3f, 3.6f * h, 0}, 0.55f);
             b.Rod("trunk", {0.2f, 2.4f * h, 0}, {1.6f, 3.7f * h, 0.3f}, 0.25f);
             b.Rod("trunk", {0.25f, 3.0f * h, 0}, {-1.2f, 4.2f * h, -0.3f}, 0.22f);
             b.Rod("trunk", {0.3f, 3.5f * h, 0}, {0.6f, 4.9f * h, 0.4f}, 0.18f);
             b.Add("leaf", Sphere, {1.6f, 3.2f * h, 0.3f}, {0.35f, 1.2f, 0.35f});
             b.Add("leaf", Sphere, {-1.2f, 3.7f * h, -0.3f}, {0.32f, 1.1f, 0.32f});
             b.Add("leaf", Sphere, {0.2f, 0.2f, 0}, {2.6f, 0.5f, 2.2f});
         }},
        {"glow_mushroom",
         [](ShapeBuilder& b) {
             const float h = 1 + b.variant * 0.6f;
             b.Rod("trunk", {0, 0, 0}, {0, 1.3f * h, 0}, 0.45f);
             b.Add("glow", Sphere, {0, 1.35f * h, 0}, {2.0f, 0.9f, 2.0f});
             b.Rod("trunk", {0.9f, 0, 0.3f}, {1.0f, 0.7f, 0.3f}, 0.25f);
             b.Add("glow", Sphere, {1.0f, 0.75f, 0.3f}, {1.1f, 0.5f, 1.1f});
         }},
        {"reeds",
         [](ShapeBuilder& b) {
             for (int i = 0; i < 5; ++i) {
                 const Vec3 foot = Around(72.0f * i + 30 * b.variant, 0.5f, 0);
                 // The top lies 1.6 times as far out as the foot, so the stems fan outwards. Their
                 // heights cycle through 2.2, 2.6 and 3.0.
                 const Vec3 top = foot * 1.6f + Vec3{0, 2.2f + 0.4f * (i % 3), 0};
                 b.Rod("leaf", foot, top, 0.08f);
                 b.Add("trunk", PrimitiveType::CAPSULE, top - Vec3{0, 0.2f, 0}, {0.18f, 0.3f, 0.18f},
                       top - foot);
             }
         }},
        {"column",
         [](ShapeBuilder& b) {
             // A broken column now and then: its shaft stops short and it carries no flame.
             const bool broken = b.variant > 0.7f;
             const float h = broken ? 3.5f : 6.0f;
             b.Add("trunk", Cube, {0, 0.25f, 0}, {1.8f, 0.5f, 1.8f});
             b.Rod("rock", {0, 0.5f, 0}, {0, h, 0}, 1.1f);
             if (broken)
                 return;
             b.Add("trunk", Cube, {0, h + 0.2f, 0}, {1.8f, 0.4f, 1.8f});
             b.Add("rock", Sphere, {0, h + 0.55f, 0}, {1.2f, 0.5f, 1.2f});
             b.Add("glow", Cone, {0, h + 1.2f, 0}, {0.8f, 1.3f, 0.8f});
         }},
        {"pyramid",
         [](ShapeBuilder& b) {
             for (int i = 0; i < 5; ++i) {
                 // Steps are 30, 24.5, 19, 13.5 and 8 wide and 3.2 high, so the stack ends at 16,
                 // where the block on top begins.
                 const float w = 30 - i * 5.5f;
                 b.Add("rock", Cube, {0, 1.6f + i * 3.2f, 0}, {w, 3.2f, w});
             }
             // A ramp up the -Z side: the tilt of about 40 degrees makes the long slab climb from
             // near the ground in front to just below the top step.
             b.Add("trunk", Cube, {0, 8, -9}, {5, 0.6f, 21}, {0, 1, -0.85f});
             b.Add("trunk", Cube, {0, 17.6f, 0}, {4, 3.2f, 4});
             b.Add("glow", Cone, {0, 20.4f, 0}, {2.4f, 3.0f, 2.4f});
         }},
        {"lollipop",
         [](ShapeBuilder& b) {
             const float h = 3 + b.variant * 1.5f;
             b.Rod("trunk", {0, 0, 0}, {0, h, 0}, 0.25f);
             // Three discs share one centre and face -Z. The smaller ones are thicker, so each
             // shows in front of the larger one behind it.
             b.Add("leaf", PrimitiveType::CYLINDER, {0, h + 1.2f, 0}, {2.7f, 0.2f, 2.7f}, {0, 0, -1});
             b.Add("glow", PrimitiveType::CYLINDER, {0, h + 1.2f, 0}, {1.8f, 0.24f, 1.8f}, {0, 0, -1});
             b.Add("leaf", PrimitiveType::CYLINDER, {0, h + 1.2f, 0}, {0.8f, 0.28f, 0.8f}, {0, 0, -1});
         }},
        {"candy_cane",
         [](ShapeBuilder& b) {
             // Stripes: the cane's segments take the two colours in turn, up the shaft and over the hook.
             const float r = 0.9f, top = 4.2f + b.variant;
             int n = 0;
             // The small tolerance stops rounding in the summed y from adding a sliver at the top,
             // which would also shift the colours. At variant 0.5 the top is 4.7, giving six full
             // segments and one of 0.5.
             for (float y = 0; y < top - 1e-3f; y += 0.7f, ++n)
                 b.Rod(n % 2 ? "trunk" : "leaf", {0, y, 0}, {0, std::min(y + 0.7f, top), 0}, 0.55f);
             Vec3 at{0, top, 0};
             for (int i = 1; i <= 6; ++i, ++n) {
                 // Half a circle in steps of 30 degrees, from the shaft's top at x 0 over a peak
                 // at 0.9 to 1.8. The counter n runs on from the shaft, so the stripes keep
                 // alternating across the join.
                 const float a = math::Pi * i / 6.0f;
                 const Vec3 next{r - r * std::cos(a), top + r * std::sin(a), 0};
                 b.Rod(n % 2 ? "trunk" : "leaf", at, next, 0.55f);
                 at = next;
             }
         }},
        {"gumdrops",
         [](ShapeBuilder& b) {
             for (int i = 0; i < 4; ++i)
                 b.Add(i % 2 ? "glow" : "rock", Sphere, Around(90.0f * i + 50 * b.variant, 1.1f, 0.2f),
                       Vec3{1.4f, 1.5f, 1.4f} * (1 - 0.15f * i));
         }},
        {"crystals",
         [](ShapeBuilder& b) {
             b.Add("rock", Sphere, {0, 0, 0}, {2.6f, 1.0f, 2.4f});
             b.Add("glow", Cone, {0, 2.0f, 0}, {1.0f, 3.8f + b.variant * 2, 1.0f});
             for (int i = 0; i < 4; ++i) {
                 const Vec3 out = Around(90.0f * i + 45 * b.variant, 1.0f, 0);
                 b.Add("glow", Cone, out * 0.8f + Vec3{0, 1.2f, 0}, {0.6f, 2.4f - 0.3f * i, 0.6f},
                       out * 0.6f + Vec3{0, 1, 0});
             }
         }},
        {"asteroid",
         [](ShapeBuilder& b) {
             b.Add("rock", Sphere, {0, 0, 0}, {2.2f, 1.6f + b.variant, 1.9f}, {0.4f, 1, 0.2f});
             b.Add("rock", Sphere, {1.3f, 0.6f, 0.2f}, {0.9f, 0.8f, 0.8f});
         }},
        {"ringed_planet",
         [](ShapeBuilder& b) {
             // One unit across at full detail, so the placement's scale sets the planet's size
             // directly.
             b.Add("leaf", Sphere, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}, 1);
             b.Add("glow", PrimitiveType::CYLINDER, {0, 0, 0}, {1.9f, 0.01f, 1.9f}, {0.35f, 1, -0.25f}, 1);
         }},
        {"moon",
         [](ShapeBuilder& b) {
             b.Add("glow", Sphere, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}, 1);
         }},
        {"star",
         [](ShapeBuilder& b) {
             b.Add("glow", Cube, {0, 0, 0}, {1, 1, 1}, {0.3f, 1, 0.5f});
         }},
        {"lantern",
         [](ShapeBuilder& b) {
             const float h = 3 + b.variant;
             b.Rod("trunk", {0, 0, 0}, {0, h, 0}, 0.3f);
             b.Add("rock", Cube, {0, h - 0.05f, 0}, {1.1f, 0.15f, 1.1f});
             b.Add("glow", Cube, {0, h + 0.5f, 0}, {0.85f, 0.9f, 0.85f});
             b.Add("rock", Cone, {0, h + 1.25f, 0}, {1.5f, 0.6f, 1.5f});
         }},
        {"pumpkins",
         [](ShapeBuilder& b) {
             for (int i = 0; i < 3; ++i) {
                 const float s = 1.3f - 0.3f * i;
                 // The centre sits at 0.4 of the height, less than half, so each pumpkin sinks a
                 // little into the ground. The sizes are 1.3, 1.0 and 0.7.
                 const Vec3 at = Around(120.0f * i + 60 * b.variant, 0.9f, 0.4f * s);
                 b.Add("glow", Sphere, at, {s * 1.3f, s, s * 1.3f});
                 b.Rod("trunk", at + Vec3{0, 0.4f * s, 0}, at + Vec3{0.05f, 0.75f * s, 0}, 0.15f);
             }
         }},
        {"hay_bale",
         [](ShapeBuilder& b) {
             // Laid on its side, the roll is 1.6 across, so a centre at 0.8 rests it on the
             // ground.
             b.Add("trunk", PrimitiveType::CYLINDER, {0, 0.8f, 0}, {1.6f, 1.1f, 1.6f}, {1, 0, 0.2f});
             b.Add("leaf", Sphere, {2.0f, 0.3f, 0.5f}, {1.4f, 0.8f, 1.2f});
         }},
    };
    return shapes;
}

void AppendPiece(const Mesh& piece, const Mat4& m, std::vector<Vertex>& vertices,
                 std::vector<std::uint32_t>& indices) {
    // Taken before any vertex is added, because the piece's indices count from zero and must be
    // shifted past what the list already holds.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Pieces are scaled unevenly, and the plain matrix would tilt their normals off the surface.
    // The inverse transpose keeps them perpendicular; their length is restored below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const Vertex& v : piece.Vertices()) {
        Vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        n = len > 1e-8f ? n / len : Vec3{0, 1, 0};
        vertices.push_back({Vec3(m * Vec4(v.position, 1.0f)), n, v.uv});
    }
    // A mirrored placement (negative scale) would turn the faces inside out: wind them back.
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    const auto& src = piece.Indices();
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
        indices.push_back(base + src[i]);
        indices.push_back(base + (flip ? src[i + 2] : src[i + 1]));
        indices.push_back(base + (flip ? src[i + 1] : src[i + 2]));
    }
}

} // namespace

// Copies alternate between the left and right sides of a wedge that opens from apexZ. The random
// draws follow a fixed order, so adding, removing or moving one changes the layouts that existing
// seeds give.
std::vector<DecorPlacement> ScatterDecor(const DecorArea& area, int count, std::uint32_t seed) {
    std::vector<DecorPlacement> out;
    if (count <= 0)
        return out;
    HashRandom random(seed * 2654435761u + 0x51ED27u);
    // Either order of the two limits is accepted, for the slopes here and the depths below.
    const float lo = std::min(area.minSlope, area.maxSlope), hi = std::max(area.minSlope, area.maxSlope);
    const float near = std::min(area.nearZ, area.farZ), far = std::max(area.nearZ, area.farZ);
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DecorPlacement p;
        // Depth in even steps with a jitter, so copies do not bunch up.
        const float t = (static_cast<float>(i / 2) + random.Next()) / static_cast<float>((count + 1) / 2);
        const float z = near + (far - near) * t;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float slope = random.Range(lo, hi);
        // Slope is sideways distance per unit of depth beyond the apex: 10 past it at slope 0.4
        // lies 4 to the side. At or before the apex the copy stays on the centre line.
        p.position = {side * slope * std::max(z - area.apexZ, 0.0f), area.y + random.Range(0, area.riseY), z};
        p.yaw = random.Range(-area.maxYaw, area.maxYaw);
        p.scale = random.Range(area.minScale, area.maxScale);
        p.variant = random.Next();
        out.push_back(p);
    }
    return out;
}

std::vector<std::string> DecorShapeNames() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : Shapes())
        names.push_back(name);
    return names;
}

// Lists the part names in order of first use, found by building a copy at variant 0.5. A part that
// a recipe makes only at other variants would be absent here, and BuildDecorMesh would refuse it.
// An unknown shape gives an empty list.
std::vector<std::string> DecorShapeParts(const std::string& shape) {
    std::vector<std::string> parts;
    auto it = Shapes().find(shape);
    if (it == Shapes().end())
        return parts;
    ShapeBuilder b(0.5f);
    it->second(b);
    for (const Piece& p : b.pieces)
        if (std::find(parts.begin(), parts.end(), p.part) == parts.end())
            parts.push_back(p.part);
    return parts;
}

// Returns null for an unknown shape or part. With no placements, the result is a mesh without
// geometry rather than null.
std::shared_ptr<Mesh> BuildDecorMesh(const std::string& shape, const std::string& part,
                                     const std::vector<DecorPlacement>& placements) {
    auto it = Shapes().find(shape);
    if (it == Shapes().end())
        return nullptr;
    const std::vector<std::string> parts = DecorShapeParts(shape);
    if (std::find(parts.begin(), parts.end(), part) == parts.end())
        return nullptr;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const DecorPlacement& at : placements) {
        ShapeBuilder b(std::clamp(at.variant, 0.0f, 1.0f));
        it->second(b);
        // The copy is scaled, then turned about the vertical, then moved, so its local origin
        // lands exactly on the placement's position.
        const Mat4 place = glm::translate(Mat4(1.0f), at.position) *
                           glm::mat4_cast(math::AngleAxis(at.yaw, math::Up)) *
                           glm::scale(Mat4(1.0f), Vec3(at.scale));
        // A copy may add nothing, as a broken column does for \"glow\", and the other copies still
        // fill the mesh.
        for (const Piece& p : b.pieces) {
            if (p.part != part)
                continue;
            AppendPiece(*LowPrimitive(p.primitive, p.detail), place * p.local, vertices, indices);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("decor_" + shape + "_" + part);
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

} // namespace sb
