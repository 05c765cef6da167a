#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <vector>

namespace sb {

// A ribbon left behind a moving object: points older than `time` seconds fade out of it.
class TrailRenderer : public Component {
    SB_OBJECT(TrailRenderer, Component)
public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    AssetRef<Material> material;

    void Reflect(Reflector& r) override;

    struct Point {
        Vec3 position;
        double time;
    };
    const std::vector<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }
    // Records the object's position now (the scene does this after LateUpdate).
    void Sample(double now);
    double LastSampleTime() const { return now_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points_;
    double now_ = 0;
    std::int32_t reflectedCount_ = 0;
};

} // namespace sb
