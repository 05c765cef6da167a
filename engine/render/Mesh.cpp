/*
 * Builds the vertices, triangles and bounds of simple shapes. Generate picks a shape function by
 * type; that function fills a Builder, which turns each triangle to agree with its normals, so the
 * shapes need not watch their winding. The result goes through SetGeometry, which filters the
 * indices, recomputes the bounds and raises the version. Build returns a fresh mesh on each call,
 * while Primitive hands out one shared mesh per type.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<PrimitiveType>() {
    // Primitive looks names up here by enumerator value, so the numbers must match the
    // enumeration.
    static const EnumInfo info{"PrimitiveType",
                               {{"NONE", 0},
                                {"CUBE", 1},
                                {"SPHERE", 2},
                                {"CYLINDER", 3},
                                {"CAPSULE", 4},
                                {"CONE", 5},
                                {"PLANE", 6},
                                {"QUAD", 7}}};
    return info;
}

// --- bounds

void Bounds::Encapsulate(const Vec3& p) {
    // Both corners are worked out before the assignment because Min and Max read this box. The
    // current box always stays inside the result, so begin with a box around a first point, not a
    // default one.
    const Vec3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    *this = FromMinMax(lo, hi);
}

void Bounds::Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
}

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    // Points exactly on a face count as inside.
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // The box of a transformed box: centre moves, extents grow by the absolute rotation-scale.
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    // Each matrix column says where one axis of the box goes; taking absolute values makes flipped
    // axes add instead of cancel. Half extents of 0.5 turned 45 degrees about Y give 0.354 + 0.354
    // = 0.707 along x and z. Only the upper three rows are used, so the matrix must be affine.
    Vec3 e{0, 0, 0};
    for (int col = 0; col < 3; ++col)
        e += glm::abs(Vec3(m[col])) * extents[col];
    return {c, e};
}

// --- primitives

namespace {

constexpr int Slices = 32;
constexpr int Stacks = 16;

// Collects the vertices and indices of one shape. Indices count from the builder's start, so
// several parts, such as a cylinder's side and its two discs, can go into one builder.
struct Builder {
    int slices = Slices, stacks = Stacks;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // A triangle that faces the way its vertices' normals point, whatever order it is given in.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = vertices[a].position;
        const Vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        const Vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // The cross product is twice the triangle's area long, so this drops areas below about
        // 0.00000005.
        if (glm::dot(face, face) < 1e-14f)
            return; // degenerate (a pole of a sphere): nothing to draw
        // A face pointing against its summed normals was listed the wrong way round; swapping two
        // corners reverses it.
        if (glm::dot(face, normal) < 0)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow one another around the edge, since the quad is split along the
    // diagonal from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of rows of vertices, each row `columns` wide, joined row to row.
    void JoinRows(std::uint32_t first, int rows, int columns) {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                // With 33 columns, row 1 column 2 is first + 35. `first` lets the grid start after
                // vertices that are already in the builder.
                const auto i = [&](int rr, int cc) {
                    return first + static_cast<std::uint32_t>(rr * columns + cc);
                };
                Quad(i(r, c), i(r, c + 1), i(r + 1, c + 1), i(r + 1, c));
            }
    }
    // A flat disc facing `normalY` (+1 up, -1 down) at height y.
    void Disc(float y, float radius, float normalY) {
        const Vec3 n{0, normalY, 0};
        const std::uint32_t centre = Add({0, y, 0}, n, {0.5f, 0.5f});
        // The last step repeats the first rim point to close the circle: 32 slices take 34
        // vertices with the centre and make 32 triangles.
        for (int s = 0; s <= slices; ++s) {
            const float a = 2.0f * math::Pi * static_cast<float>(s) / slices;
            const float x = std::cos(a), z = std::sin(a);
            const std::uint32_t v = Add({x * radius, y, z * radius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
            if (s > 0)
                Triangle(centre, v - 1, v);
        }
    }
};

void Cube(Builder& b) {
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<Vec3, 3>, 6> faces = {{
        {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
        {Vec3{-1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 1, 0}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}},
        {Vec3{0, 0, 1}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}},
        {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
    }};
    // Corners are not shared between faces, giving 24 vertices, because each face needs its own
    // flat normal and its own full 0..1 texture square.
    for (const auto& [n, u, v] : faces) {
        const Vec3 c = n * 0.5f;
        const std::uint32_t a = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const std::uint32_t bb = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const std::uint32_t cc = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const std::uint32_t d = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(a, bb, cc, d);
    }
}

// Rows of a sphere-like surface: polar angle and a vertical offset for each row.
void Revolve(Builder& b, const std::vector<std::pair<float, float>>& rows, float radius, float vStart,
             float vEnd) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [theta, offset] = rows[r];
        // v advances evenly by row number, whatever the angles are. At least two rows are needed,
        // or this divides by zero.
        const float v = math::Lerp(vStart, vEnd, static_cast<float>(r) / static_cast<float>(rows.size() - 1));
        // One column more than there are slices: the seam has two vertices at the same place, with
        // u 0 and u 1, so the texture does not run backwards across the last slice.
        for (int s = 0; s <= b.slices; ++s) {
            const float phi = 2.0f * math::Pi * static_cast<float>(s) / b.slices;
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            // The offset moves the position but not the normal, which lets Capsule pull two
            // hemispheres apart and keep smooth shading.
            b.Add(n * radius + Vec3{0, offset, 0}, n, {static_cast<float>(s) / b.slices, v});
        }
    }
    b.JoinRows(first, static_cast<int>(rows.size()), b.slices + 1);
}

void Sphere(Builder& b) {
    std::vector<std::pair<float, float>> rows;
    // Angles run from the top pole (0) to the bottom one (pi). All vertices of a pole row
    // coincide, so Triangle drops half of each quad there: 32 slices and 16 stacks leave 960
    // triangles, not 1024.
    for (int i = 0; i <= b.stacks; ++i)
        rows.push_back({math::Pi * static_cast<float>(i) / b.stacks, 0.0f});
    Revolve(b, rows, 0.5f, 1.0f, 0.0f);
}

void Capsule(Builder& b) {
    std::vector<std::pair<float, float>> rows;
    const int half = b.stacks / 2;
    // The equator is listed twice, at offsets 0.5 and -0.5, and the band joining those two rows is
    // the straight side. With radius 0.5 the capsule reaches from y -1 to 1. An odd stack count
    // would lose a stack in the halving.
    for (int i = 0; i <= half; ++i)
        rows.push_back({0.5f * math::Pi * static_cast<float>(i) / half, 0.5f});
    for (int i = 0; i <= half; ++i)
        rows.push_back({0.5f * math::Pi + 0.5f * math::Pi * static_cast<float>(i) / half, -0.5f});
    Revolve(b, rows, 0.5f, 1.0f, 0.0f);
}

void Cylinder(Builder& b) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? 1.0f : -1.0f;
        for (int s = 0; s <= b.slices; ++s) {
            const float a = 2.0f * math::Pi * static_cast<float>(s) / b.slices;
            const Vec3 n{std::cos(a), 0, std::sin(a)};
            b.Add(Vec3{n.x * 0.5f, y, n.z * 0.5f}, n,
                  {static_cast<float>(s) / b.slices, row == 0 ? 1.0f : 0.0f});
        }
    }
    // The discs add rim vertices of their own with vertical normals, which keeps the edge between
    // side and caps sharp.
    b.JoinRows(first, 2, b.slices + 1);
    b.Disc(1.0f, 0.5f, 1.0f);
    b.Disc(-1.0f, 0.5f, -1.0f);
}

void Cone(Builder& b) {
    constexpr float height = 1.0f, radius = 0.5f;
    // Scales the side normal to unit length: height 1 and radius 0.5 give 1.118, so the normal
    // points 0.894 outward and 0.447 up, at right angles to the side.
    const float slope = std::sqrt(height * height + radius * radius);
    for (int s = 0; s < b.slices; ++s) {
        const float a0 = 2.0f * math::Pi * static_cast<float>(s) / b.slices;
        const float a1 = 2.0f * math::Pi * static_cast<float>(s + 1) / b.slices;
        const float am = 0.5f * (a0 + a1);
        auto normal = [&](float a) {
            return Vec3{std::cos(a) * height / slope, radius / slope, std::sin(a) * height / slope};
        };
        // Each slice has its own apex vertex, with the normal of the slice's middle angle, because
        // one shared tip could not have a normal that suits all sides.
        const std::uint32_t apex =
            b.Add({0, 0.5f, 0}, normal(am), {(static_cast<float>(s) + 0.5f) / b.slices, 1});
        const std::uint32_t p0 = b.Add({std::cos(a0) * radius, -0.5f, std::sin(a0) * radius}, normal(a0),
                                       {static_cast<float>(s) / b.slices, 0});
        const std::uint32_t p1 = b.Add({std::cos(a1) * radius, -0.5f, std::sin(a1) * radius}, normal(a1),
                                       {static_cast<float>(s + 1) / b.slices, 0});
        b.Triangle(apex, p0, p1);
    }
    b.Disc(-0.5f, radius, -1.0f);
}

void Plane(Builder& b) {
    constexpr int cells = 10;
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            b.Add({(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v});
        }
    // 11 by 11 vertices make 200 triangles over 10 by 10 units, one cell per unit.
    b.JoinRows(first, cells + 1, cells + 1);
}

void Quad(Builder& b) {
    const Vec3 n{0, 0, -1};
    // The Add calls may run in any order, which can reorder the vertices but not the shape: each
    // returned index still belongs to its corner.
    b.Quad(b.Add({-0.5f, -0.5f, 0}, n, {0, 0}), b.Add({0.5f, -0.5f, 0}, n, {1, 0}),
           b.Add({0.5f, 0.5f, 0}, n, {1, 1}), b.Add({-0.5f, 0.5f, 0}, n, {0, 1}));
}

} // namespace

void Mesh::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("primitive", primitive);
    r.Field("detail", detail);
}

bool Mesh::OnLoaded(std::string& /*error*/) {
    // Only the type and the detail are reflected, so the geometry is rebuilt from them here. NONE
    // leaves the mesh empty.
    Generate(primitive);
    return true;
}

void Mesh::Generate(PrimitiveType type) {
    Builder b;
    // Round primitives: detail scales their slices and stacks (a ball far away needs few).
    const float d = std::clamp(detail, 0.0f, 1.0f);
    // Detail 0.5 gives 16 slices and 8 stacks; detail 0 stops at 8 and 4, so round shapes keep
    // some volume. Changing detail has no effect on existing geometry until Generate runs again.
    b.slices = std::max(8, static_cast<int>(std::lround(Slices * d)));
    b.stacks = std::max(4, static_cast<int>(std::lround(Stacks * d)));
    // Detail 0.3 rounds 4.8 to 5 stacks, which becomes 6.
    b.stacks += b.stacks % 2; // capsules split their stacks in two halves
    switch (type) {
    case PrimitiveType::NONE:
        break;
    case PrimitiveType::CUBE:
        Cube(b);
        break;
    case PrimitiveType::SPHERE:
        Sphere(b);
        break;
    case PrimitiveType::CYLINDER:
        Cylinder(b);
        break;
    case PrimitiveType::CAPSULE:
        Capsule(b);
        break;
    case PrimitiveType::CONE:
        Cone(b);
        break;
    case PrimitiveType::PLANE:
        Plane(b);
        break;
    case PrimitiveType::QUAD:
        Quad(b);
        break;
    }
    primitive = type;
    SetGeometry(std::move(b.vertices), std::move(b.indices));
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    // Indices that point past the vertices would read outside the buffers: drop their triangles.
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // Indices left over after the last full triple are ignored: 7 of them make two triangles at
    // most.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices_.size() && indices[i + 1] < vertices_.size() &&
            indices[i + 2] < vertices_.size())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    indices_ = std::move(kept);
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from the opposite extremes lets the first vertex set both corners. Without
        // vertices they would stay inside out, hence the separate case above.
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Vertex& v : vertices_) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    // Raised on every call, even for identical data, so comparing versions shows that the geometry
    // was set again.
    ++version_;
}

std::shared_ptr<Mesh> Mesh::Build(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Generate(type);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // One slot per PrimitiveType value, 0 to 7, so a new type needs a larger array. A slot is
    // filled on first request and kept; changing the returned mesh changes it for everyone who
    // asked for that type, where Build gives a separate one.
    static std::array<std::shared_ptr<Mesh>, 8> shared;
    auto& slot = shared[static_cast<std::size_t>(type)];
    if (!slot) {
        slot = Build(type);
        const std::string* name = EnumInfoOf<PrimitiveType>().NameOf(static_cast<std::int64_t>(type));
        std::string lower = name ? *name : "mesh";
        // CUBE becomes "cube". The lambda takes unsigned char because tolower is undefined for
        // negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        slot->SetName(lower);
    }
    return slot;
}

} // namespace sb
