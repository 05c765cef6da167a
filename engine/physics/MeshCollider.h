#pragma once

#include "engine/base/Asset.h"
#include "engine/physics/Collider.h"

#include <functional>
#include <vector>

namespace sb {

// The convex hull of a mesh's vertices (concave meshes are wrapped by their hull). The physics
// module does not know the renderer's mesh type: whoever defines a mesh asset registers how to read
// its vertex positions with RegisterMeshReader. Points given by code replace the mesh's.
class MeshCollider final : public Collider {
    SB_OBJECT(MeshCollider, Collider)
public:
    // Fills `points` with the mesh's vertex positions; false when it cannot.
    using PointReader = std::function<bool(const Asset& mesh, std::vector<Vec3>& points)>;
    // For meshes of this type or derived from it; a later registration for the same type wins.
    static void RegisterMeshReader(const TypeInfo& meshType, PointReader reader);

    const AssetRef<Asset>& MeshAsset() const { return mesh_; }
    void SetMeshAsset(AssetRef<Asset> mesh) {
        mesh_ = std::move(mesh);
        Changed();
    }
    void SetPoints(std::vector<Vec3> points);
    // Reads the mesh again, for code that edited its geometry.
    void RefreshMesh();
    // The hull's points in local space, before scale.
    const std::vector<Vec3>& Points() const;

    ColliderShape Shape() const override;
    bool HasShape() const override { return !Points().empty(); }
    void Reflect(Reflector& r) override;

private:
    void ReadMesh() const;

    AssetRef<Asset> mesh_;
    bool pointsFromCode_ = false;
    mutable const Asset* readFrom_ = nullptr;
    mutable bool read_ = false;
    mutable std::vector<Vec3> points_;
    mutable std::uint64_t version_ = 1;
};

} // namespace sb
