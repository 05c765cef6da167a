#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sb {

// An axis-aligned box: centre and half sizes.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vec3& p) const;
    // The box around this one once moved by a transform (rotation and scale included).
    Bounds Transformed(const Mat4& m) const;
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

enum class PrimitiveType { NONE, CUBE, SPHERE, CYLINDER, CAPSULE, CONE, PLANE, QUAD };

template <>
const EnumInfo& EnumInfoOf<PrimitiveType>();

// Triangles with normals and UVs. Front faces wind clockwise seen from outside (left-handed world).
//
// Content addresses meshes by path: the files under content/meshes/ ("meshes/cube") are Mesh
// definitions naming a primitive, so every renderer using "meshes/cube" shares one mesh. Code asks
// for the same shared primitives with Mesh::Primitive(). Model files can join later through a
// loader registered for another extension.
class Mesh : public Asset {
    SB_OBJECT(Mesh, Asset)
public:
    // Built from its primitive on load; NONE leaves it empty for code to fill.
    PrimitiveType primitive = PrimitiveType::NONE;
    // 1: the full 32 slices and 16 stacks of round primitives; less for lighter copies.
    float detail = 1;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // One shared mesh per primitive, made on first use: a unit cube, a sphere of diameter 1, a
    // cylinder and a capsule 2 high and 1 across, a cone 1 high and 1 across, a 10 x 10 plane
    // facing up, and a 1 x 1 quad facing -Z (towards a camera looking down +Z).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // A fresh mesh with a primitive's geometry, for code that edits it.
    static std::shared_ptr<Mesh> Build(PrimitiveType type);

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    const Bounds& LocalBounds() const { return bounds_; }
    // Replaces the geometry; the bounds follow and renderers upload it again.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // Bumped by every change of geometry, so backends know when to upload.
    std::uint64_t Version() const { return version_; }

private:
    void Generate(PrimitiveType type);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

} // namespace sb
