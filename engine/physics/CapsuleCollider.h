#pragma once

#include "engine/physics/Collider.h"

namespace sb {

// A capsule around `center` along a local axis: `height` from end to end (caps included, never less
// than the diameter). The scale along the axis stretches the height, the larger of the other two
// the radius.
class CapsuleCollider final : public Collider {
    SB_OBJECT(CapsuleCollider, Collider)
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
    float Height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        Changed();
    }
    CapsuleAxis Axis() const { return axis_; }
    void SetAxis(CapsuleAxis axis) {
        axis_ = axis;
        Changed();
    }

    ColliderShape Shape() const override;
    void Reflect(Reflector& r) override;

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

} // namespace sb
