/*
 * Converts vectors, quaternions and poses between the engine's types and Bullet's, and tests them
 * for finite values and near equality. The functions are inline and keep no state.
 */
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

// Between our maths types and Bullet's, and the checks that keep non-numbers out of Bullet.
namespace sb::physics {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Quat's constructor takes w first while btQuaternion's takes it last, so the arguments are not in
// the same order as in ToBt.
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

inline bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

// Position and each basis row are compared by squared distance, which needs no root: an offset of
// 0.001 gives 1e-6, above the limit of 1e-10, and counts as a change.
inline bool Near(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps)
        return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps)
            return false;
    return true;
}

// The pose of an object without its scale.
inline btTransform ObjectPose(const SceneObject& o) {
    return btTransform(ToBt(o.Rotation()), ToBt(o.Position()));
}

} // namespace sb::physics
