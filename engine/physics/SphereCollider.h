#pragma once

#include "engine/physics/Collider.h"

namespace sb {

// A sphere around `center`. Under a non-uniform scale it takes the largest axis.
class SphereCollider final : public Collider {
    SB_OBJECT(SphereCollider, Collider)
public:
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center) {
        center_ = center;
        Changed();
    }
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }

    ColliderShape Shape() const override;
    void Reflect(Reflector& r) override;

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

} // namespace sb
