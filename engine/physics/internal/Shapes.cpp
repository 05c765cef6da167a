/*
 * Turns a collider's description and its object's signed scale into a Geometry, builds the Bullet
 * shape from that Geometry alone, and finds the nearest point of a posed shape. Scale is used up
 * in MakeGeometry, so the frame from ColliderFrame carries only rotation and position. Convex
 * hulls come from a cache shared by all callers under a mutex; a Geometry holds its hull by shared
 * pointer. ClosestOn needs the Geometry and, for CONVEX, the shape made from it.
 */
#include "engine/physics/internal/Shapes.h"

#include "engine/physics/internal/Conversions.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace sb::physics {

namespace {
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
// Distinct point sets kept; past this the cache starts over rather than grow without end.
constexpr std::size_t kMaxCachedHulls = 512;

// Keeps the whole input, not just its hash, so that two point sets with the same hash are told
// apart by comparison.
struct CachedHull {
    std::vector<Vec3> points;
    Vec3 mirror;
    std::shared_ptr<const std::vector<btVector3>> vertices;
};

std::size_t HashPoints(const std::vector<Vec3>& points, const Vec3& mirror) {
    // The hash reads raw bytes, so Vec3 must be three floats with no padding.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    const std::size_t h = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(points.data()), points.size() * sizeof(Vec3)));
    // The mirror's signs flip the low three bits: (-1, 1, -1) gives 1 | 4 = 5.
    return h ^ (static_cast<std::size_t>(mirror.x < 0) | static_cast<std::size_t>(mirror.y < 0) << 1 |
                static_cast<std::size_t>(mirror.z < 0) << 2);
}

// The hull's vertices of `points` mirrored by `mirror` (each axis 1 or -1). Every piece of a
// shattered object shares one mesh, and shrinking pieces change scale every frame: the hull is
// computed once per point set and scaled by Bullet, not computed again for each collider and size.
std::shared_ptr<const std::vector<btVector3>> HullOf(const std::vector<Vec3>& points, const Vec3& mirror) {
    static std::mutex mutex;
    static std::unordered_multimap<std::size_t, CachedHull> cache;
    const std::size_t key = HashPoints(points, mirror);
    {
        // The lock is dropped before the slow hull computation. Two threads that miss together
        // each compute and store an equal hull, which the multimap allows.
        const std::lock_guard lock(mutex);
        const auto [first, last] = cache.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (it->second.mirror == mirror && it->second.points == points)
                return it->second.vertices;
    }
    std::vector<btVector3> input;
    input.reserve(points.size());
    for (const Vec3& p : points)
        input.push_back(ToBt(p * mirror));
    btConvexHullComputer computer;
    // Needs at least one point, which MakeGeometry ensures. The stride steps over btVector3's
    // unused fourth float, and the two zeros leave the hull unshrunk.
    computer.compute(&input[0].getX(), sizeof(btVector3), static_cast<int>(input.size()), 0, 0);
    auto vertices = std::make_shared<std::vector<btVector3>>(computer.vertices.size());
    for (int i = 0; i < computer.vertices.size(); ++i)
        (*vertices)[static_cast<std::size_t>(i)] = computer.vertices[i];
    const std::lock_guard lock(mutex);
    // Clearing drops only the cache's own references; hulls still held by a Geometry live on.
    if (cache.size() >= kMaxCachedHulls)
        cache.clear();
    cache.emplace(key, CachedHull{points, mirror, vertices});
    return vertices;
}
} // namespace

Geometry MakeGeometry(const ColliderShape& s, const Vec3& signedScale, const Geometry* same) {
    const Vec3 scale = glm::abs(signedScale);
    Geometry g;
    g.kind = s.kind;
    switch (s.kind) {
    case ShapeKind::BOX: {
        // Size (2, 0, 1) at scale (1, 1, -3) gives half extents (1, 0.001, 1.5): signs vanish and
        // a flat side is raised to kMinExtent.
        const Vec3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMinExtent));
        g.half = ToBt(half);
        g.volume = 8 * half.x * half.y * half.z;
        g.inscribed = std::min({half.x, half.y, half.z});
        break;
    }
    case ShapeKind::SPHERE: {
        // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        g.radius = std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
        g.volume = 4.0f / 3.0f * math::Pi * g.radius * g.radius * g.radius;
        g.inscribed = g.radius;
        break;
    }
    case ShapeKind::CAPSULE: {
        const int a = static_cast<int>(s.axis);
        g.axis = a;
        // The remainders pick the two axes across the capsule: for a = 1 they are 2 and 0.
        const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
        g.radius = std::max(std::fabs(s.radius) * across, kMinExtent);
        // Height includes both caps, and the floor of 2 * radius keeps halfLength from going
        // negative. Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1, height 6 and
        // halfLength 2; a height of 0.5 would end as a plain sphere.
        const float height = std::max(std::fabs(s.height) * scale[a], 2 * g.radius);
        g.halfLength = height * 0.5f - g.radius;
        g.volume = math::Pi * g.radius * g.radius * (2 * g.halfLength) +
                   4.0f / 3.0f * math::Pi * g.radius * g.radius * g.radius;
        g.inscribed = g.radius;
        break;
    }
    case ShapeKind::CONVEX: {
        // Without points the hull stays null, and MakeShape then builds a hull shape with no
        // vertices.
        if (!s.points || s.points->empty()) {
            g.volume = 0;
            g.inscribed = 0;
            break;
        }
        // Only the kind and the presence of a hull are checked, so the caller must pass a geometry
        // made from these same points. This box predates mirroring and holds even when the mirror
        // differs.
        if (same && same->kind == ShapeKind::CONVEX && same->hull) {
            g.pointsLo = same->pointsLo;
            g.pointsHi = same->pointsHi;
        } else {
            g.pointsLo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            g.pointsHi = -g.pointsLo;
            for (const Vec3& p : *s.points) {
                g.pointsLo.setMin(ToBt(p));
                g.pointsHi.setMax(ToBt(p));
            }
        }
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi = -lo;
        if (std::isfinite(signedScale.x) && std::isfinite(signedScale.y) && std::isfinite(signedScale.z)) {
            // Rounding keeps order, so the scaled box is the scaled points' box, bit for bit,
            // without going over every point again at every size.
            for (int a = 0; a < 3; ++a) {
                // A negative scale swaps the ends: points from -1 to 3 at k = -2 span -6 to 2.
                const btScalar k = signedScale[a];
                lo[a] = (k < 0 ? g.pointsHi[a] : g.pointsLo[a]) * k;
                hi[a] = (k < 0 ? g.pointsLo[a] : g.pointsHi[a]) * k;
            }
        } else {
            for (const Vec3& p : *s.points) {
                const btVector3 q = ToBt(p * signedScale);
                lo.setMin(q);
                hi.setMax(q);
            }
        }
        const btVector3 extent = (hi - lo) * 0.5f;
        // This is the volume of the scaled points' box, not of the hull itself.
        g.volume = 8 * std::max(extent.x(), kMinExtent) * std::max(extent.y(), kMinExtent) *
                   std::max(extent.z(), kMinExtent);
        // Half of the box's smallest half extent, since a hull need not fill its box: extents (1,
        // 2, 0.5) give 0.25.
        g.inscribed = std::max(extent.minAxis() == 0   ? extent.x()
                               : extent.minAxis() == 1 ? extent.y()
                                                       : extent.z(),
                               kMinExtent) *
                      0.5f;
        const Vec3 mirror(signedScale.x < 0 ? -1 : 1, signedScale.y < 0 ? -1 : 1, signedScale.z < 0 ? -1 : 1);
        // The size of the scale may differ, but the signs may not: going from (1, 1, 1) to (2, -1,
        // 1) needs another hull.
        const bool reuse =
            same && same->kind == ShapeKind::CONVEX && same->hull && same->hullMirror == mirror;
        g.hull = reuse ? same->hull : HullOf(*s.points, mirror);
        // Only the magnitude goes here, as the signs are already in the vertices.
        g.hullScale = ToBt(scale);
        g.hullMirror = mirror;
        break;
    }
    }
    return g;
}

std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g) {
    switch (g.kind) {
    case ShapeKind::BOX: {
        // The margin below reaches kBoxMargin once the thinnest half extent is 0.2; at 0.05 it is
        // 0.01.
        auto box = std::make_unique<btBoxShape>(g.half);
        // The margin sits inside the box; keep it a fraction of thin boxes.
        box->setMargin(std::min(kBoxMargin, 0.2f * g.half[g.half.minAxis()]));
        return box;
    }
    case ShapeKind::SPHERE:
        return std::make_unique<btSphereShape>(g.radius);
    case ShapeKind::CAPSULE:
        // Bullet's capsule height is the distance between the cap centres, hence 2 * halfLength
        // rather than the full height.
        if (g.axis == 0)
            return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfLength);
        if (g.axis == 2)
            return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfLength);
        return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfLength);
    case ShapeKind::CONVEX: {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds for each point; the scaling call after the loop works
        // them out once, so it must stay after it.
        if (g.hull)
            for (const btVector3& p : *g.hull)
                hull->addPoint(p, false);
        hull->setLocalScaling(g.hullScale); // recomputes the box
        hull->setMargin(kHullMargin);
        return hull;
    }
    }
    return nullptr;
}

// A point already inside comes back as itself, up to rounding for a box. `shape` is read only for
// CONVEX, where null yields the frame's origin.
btVector3 ClosestOn(const Geometry& g, const btCollisionShape* shape, const btTransform& frame,
                    const btVector3& p) {
    switch (g.kind) {
    case ShapeKind::BOX: {
        btVector3 local = frame.invXform(p);
        // Clamping in the box's own frame: with half (1, 1, 1), local (3, 0.5, -2) becomes (1,
        // 0.5, -1).
        local.setMax(-g.half);
        local.setMin(g.half);
        return frame(local);
    }
    case ShapeKind::SPHERE: {
        const btVector3 d = p - frame.getOrigin();
        const btScalar len = d.length();
        // The inside test also covers a point at the centre, where the division would be by zero.
        return len <= g.radius ? p : frame.getOrigin() + d * (g.radius / len);
    }
    case ShapeKind::CAPSULE: {
        const btVector3 axis = frame.getBasis().getColumn(g.axis);
        const btVector3 c = frame.getOrigin();
        // Nearest point on the segment between the cap centres. With halfLength 2 and radius 1, a
        // point 5 along the axis gives t = 2, and the result lies at 3.
        const btScalar t = std::clamp<btScalar>((p - c).dot(axis), -g.halfLength, g.halfLength);
        const btVector3 q = c + axis * t;
        const btVector3 d = p - q;
        const btScalar len = d.length();
        return len <= g.radius ? p : q + d * (g.radius / len);
    }
    case ShapeKind::CONVEX: {
        const auto* convex = static_cast<const btConvexShape*>(shape);
        if (!convex)
            return frame.getOrigin();
        btGjkEpaSolver2::sResults result;
        const btScalar probe = 1e-4f;
        // Bullet measures from a tiny sphere at `p`, so a distance within the probe's size counts
        // as touching.
        const btScalar d = btGjkEpaSolver2::SignedDistance(p, probe, convex, frame, result);
        if (d <= probe || result.status != btGjkEpaSolver2::sResults::Separated)
            return p;
        // The first witness lies on the convex shape, in world space.
        return result.witnesses[0];
    }
    }
    return p;
}

btTransform ColliderFrame(const SceneObject& o, const ColliderShape& s) {
    // Convex points are taken relative to the object's origin, so `center` plays no part for them.
    const Vec3 center = s.kind == ShapeKind::CONVEX ? o.Position() : o.TransformPoint(s.center);
    return btTransform(ToBt(o.Rotation()), ToBt(center));
}

} // namespace sb::physics
