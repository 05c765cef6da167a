/*
 * Copies the box's local centre and size, unscaled, into a shape description and reflects the same
 * two fields.
 */
#include "engine/physics/BoxCollider.h"

namespace sb {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ShapeKind::BOX;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("center", center_);
    r.Field("size", size_);
}

} // namespace sb
