/*
 * Turns a mesh asset, or points handed over by code, into the point list of a convex shape.
 * Reading is lazy: Points(), Shape() and HasShape() all pass through ReadMesh, which runs the
 * reader registered for the mesh's type and keeps the result, failures included. The version rises
 * whenever the points are replaced, so two shape descriptions differ even though the vector's
 * address is the same.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/base/Log.h"

#include <utility>
#include <vector>

namespace sb {

namespace {

struct ReaderEntry {
    const TypeInfo* type;
    MeshCollider::PointReader read;
};

std::vector<ReaderEntry>& Readers() {
    static std::vector<ReaderEntry> readers;
    return readers;
}

// The reader for the most derived registered type the mesh is.
const MeshCollider::PointReader* ReaderFor(const TypeInfo& type) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const ReaderEntry& e : Readers())
            if (e.type == t)
                return &e.read;
    return nullptr;
}

} // namespace

void MeshCollider::RegisterMeshReader(const TypeInfo& meshType, PointReader reader) {
    for (ReaderEntry& e : Readers())
        if (e.type == &meshType) {
            e.read = std::move(reader);
            return;
        }
    Readers().push_back({&meshType, std::move(reader)});
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    // From here on ReadMesh returns at once; another mesh is not read until RefreshMesh clears
    // this flag.
    pointsFromCode_ = true;
    read_ = true;
    ++version_;
    Changed();
}

void MeshCollider::RefreshMesh() {
    pointsFromCode_ = false;
    read_ = false;
    Changed();
}

const std::vector<Vec3>& MeshCollider::Points() const {
    ReadMesh();
    return points_;
}

void MeshCollider::ReadMesh() const {
    if (pointsFromCode_ || (read_ && readFrom_ == mesh_.Get()))
        return;
    // Set before anything can fail, so an unreadable mesh warns once and not on every query.
    read_ = true;
    readFrom_ = mesh_.Get();
    points_.clear();
    ++version_;
    const Asset* mesh = mesh_.Get();
    if (!mesh)
        return;
    const PointReader* reader = ReaderFor(mesh->GetType());
    if (!reader) {
        Log::Warning("MeshCollider: no way to read the points of " + mesh_.Path() + " (" +
                         mesh->GetType().name + "); the collider stays out of the world",
                     this);
        return;
    }
    if (!(*reader)(*mesh, points_) || points_.empty()) {
        // A failing reader may already have added some points; without this HasShape would turn
        // true.
        points_.clear();
        Log::Warning("MeshCollider: " + mesh_.Path() + " has no points; the collider stays out of the world",
                     this);
    }
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ShapeKind::CONVEX;
    // Points() must run before version_ is copied, because reading the mesh raises it.
    s.points = &Points();
    s.pointsVersion = version_;
    return s;
}

void MeshCollider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mesh", mesh_);
}

} // namespace sb
