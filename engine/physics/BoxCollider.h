#pragma once

#include "engine/physics/Collider.h"

namespace sb {

// An oriented box around `center`, `size` across on each local axis.
class BoxCollider final : public Collider {
    SB_OBJECT(BoxCollider, Collider)
public:
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center) {
        center_ = center;
        Changed();
    }
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size) {
        size_ = size;
        Changed();
    }

    ColliderShape Shape() const override;
    void Reflect(Reflector& r) override;

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

} // namespace sb
