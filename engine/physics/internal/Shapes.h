#pragma once

#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

// Collider shapes as Bullet sees them: the geometry with the object's scale baked in, the Bullet
// shape made from it, and the nearest point of a posed shape.
namespace sb::physics {

// Below this, shapes are too thin for the narrow phase to be reliable.
inline constexpr float kMinExtent = 1e-3f;

// A collider's shape with its object's scale baked in, in the object's rotated frame around the
// collider's centre.
struct Geometry {
    ShapeKind kind = ShapeKind::BOX;
    btVector3 half{0.5f, 0.5f, 0.5f}; // BOX
    btScalar radius = 0.5f;           // SPHERE, CAPSULE
    btScalar halfLength = 0;          // CAPSULE: half of the straight part
    int axis = 1;                     // CAPSULE
    // CONVEX: the vertices of the points' hull, mirrored where the scale is negative, shared by every
    // collider of the same points; Bullet applies the scale's size.
    std::shared_ptr<const std::vector<btVector3>> hull;
    btVector3 hullScale{1, 1, 1};
    Vec3 hullMirror{1, 1, 1};
    // CONVEX: the box of the points before scaling, which scales exactly as the points do.
    btVector3 pointsLo{0, 0, 0}, pointsHi{0, 0, 0};
    btScalar volume = 1;
    btScalar inscribed = 0.5f; // radius of a sphere that fits inside, for sweeps
};

// `same`: the geometry of the same shape at another scale, whose hull is taken when it fits.
Geometry MakeGeometry(const ColliderShape& s, const Vec3& signedScale, const Geometry* same = nullptr);
std::unique_ptr<btCollisionShape> MakeShape(const Geometry& g);
// The point of a shape posed at `frame` nearest to `p`.
btVector3 ClosestOn(const Geometry& g, const btCollisionShape* shape, const btTransform& frame,
                    const btVector3& p);
// The frame of a collider's shape in the world: its object's pose moved to the scaled centre.
btTransform ColliderFrame(const SceneObject& o, const ColliderShape& s);

} // namespace sb::physics
