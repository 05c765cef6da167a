#include "engine/physics/internal/Shapes.h"

#include "engine/physics/internal/Conversions.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace sb::physics {

namespace {
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
} // namespace

Geometry MakeGeometry(const ColliderShape& s, const Vec3& signedScale) {
    const Vec3 scale = glm::abs(signedScale);
    Geometry g;
    g.kind = s.kind;
    switch (s.kind) {
    case ShapeKind::BOX: {
        const Vec3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMinExtent));
        g.half = ToBt(half);
        g.volume = 8 * half.x * half.y * half.z;
        g.inscribed = std::min({half.x, half.y, half.z});
        break;
    }
    case ShapeKind::SPHERE: {
        g.radius = std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
        g.volume = 4.0f / 3.0f * math::Pi * g.radius * g.radius * g.radius;
        g.inscribed = g.radius;
        break;
    }
    case ShapeKind::CAPSULE: {
        const int a = static_cast<int>(s.axis);
        g.axis = a;
        const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
        g.radius = std::max(std::fabs(s.radius) * across, kMinExtent);
        const float height = std::max(std::fabs(s.height) * scale[a], 2 * g.radius);
        g.halfLength = height * 0.5f - g.radius;
        g.volume = math::Pi * g.radius * g.radius * (2 * g.halfLength) +
                   4.0f / 3.0f * math::Pi * g.radius * g.radius * g.radius;
        g.inscribed = g.radius;
        break;
    }
    case ShapeKind::CONVEX: {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi = -lo;
        if (s.points)
            for (const Vec3& p : *s.points) {
                const btVector3 q = ToBt(p * signedScale);
                g.points.push_back(q);
                lo.setMin(q);
                hi.setMax(q);
            }
        if (g.points.empty()) {
            g.volume = 0;
            g.inscribed = 0;
            break;
        }
        const btVector3 extent = (hi - lo) * 0.5f;
        g.volume = 8 * std::max(extent.x(), kMinExtent) * std::max(extent.y(), kMinExtent) *
                   std::max(extent.z(), kMinExtent);
        g.inscribed = std::max(extent.minAxis() == 0   ? extent.x()
                               : extent.minAxis() == 1 ? extent.y()
                                                       : extent.z(),
                               kMinExtent) *
                      0.5f;
        break;
    }
    }
    return g;
}

std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g) {
    switch (g.kind) {
    case ShapeKind::BOX: {
        auto box = std::make_unique<btBoxShape>(g.half);
        // The margin sits inside the box; keep it a fraction of thin boxes.
        box->setMargin(std::min(kBoxMargin, 0.2f * g.half[g.half.minAxis()]));
        return box;
    }
    case ShapeKind::SPHERE:
        return std::make_unique<btSphereShape>(g.radius);
    case ShapeKind::CAPSULE:
        if (g.axis == 0)
            return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfLength);
        if (g.axis == 2)
            return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfLength);
        return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfLength);
    case ShapeKind::CONVEX: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const btVector3& p : g.points)
            hull->addPoint(p, false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        return hull;
    }
    }
    return nullptr;
}

btVector3 ClosestOn(const Geometry& g, const btCollisionShape* shape, const btTransform& frame,
                    const btVector3& p) {
    switch (g.kind) {
    case ShapeKind::BOX: {
        btVector3 local = frame.invXform(p);
        local.setMax(-g.half);
        local.setMin(g.half);
        return frame(local);
    }
    case ShapeKind::SPHERE: {
        const btVector3 d = p - frame.getOrigin();
        const btScalar len = d.length();
        return len <= g.radius ? p : frame.getOrigin() + d * (g.radius / len);
    }
    case ShapeKind::CAPSULE: {
        const btVector3 axis = frame.getBasis().getColumn(g.axis);
        const btVector3 c = frame.getOrigin();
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
        const btScalar d = btGjkEpaSolver2::SignedDistance(p, probe, convex, frame, result);
        if (d <= probe || result.status != btGjkEpaSolver2::sResults::Separated)
            return p;
        return result.witnesses[0];
    }
    }
    return p;
}

btTransform ColliderFrame(const SceneObject& o, const ColliderShape& s) {
    const Vec3 center = s.kind == ShapeKind::CONVEX ? o.Position() : o.TransformPoint(s.center);
    return btTransform(ToBt(o.Rotation()), ToBt(center));
}

} // namespace sb::physics
