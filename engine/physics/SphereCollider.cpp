/*
 * Packs the centre and radius into a ColliderShape returned by value, so later changes need
 * another Shape() call.
 */
#include "engine/physics/SphereCollider.h"

namespace sb {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ShapeKind::SPHERE;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("center", center_);
    r.Field("radius", radius_);
}

} // namespace sb
