/*
 * Describes the capsule in local space and reflects its fields; radius and height go out as set,
 * without clamping one to the other.
 */
#include "engine/physics/CapsuleCollider.h"

namespace sb {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ShapeKind::CAPSULE;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.axis = axis_;
    return s;
}

void CapsuleCollider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("center", center_);
    r.Field("radius", radius_);
    r.Field("height", height_);
    r.Field("axis", axis_);
}

} // namespace sb
