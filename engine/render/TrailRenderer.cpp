/*
 * Keeps a list of timed positions, oldest first, left behind by a moving object. LateUpdate calls
 * Sample, which drops expired points and may add the current position. Enabling the component
 * empties the list and registers it with the scene's RenderSystem; disabling takes it out again.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sb {

void TrailRenderer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("time", time);
    r.Field("startWidth", startWidth);
    r.Field("endWidth", endWidth);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("minVertexDistance", minVertexDistance);
    r.Field("emitting", emitting);
    r.Field("material", material);
    reflectedCount_ = static_cast<std::int32_t>(points_.size()); // read after Reflect returns
    r.State("pointCount", reflectedCount_);
}

void TrailRenderer::Sample(double now) {
    now_ = now;
    const double oldest = now - std::max(time, 0.0f);
    // Runs even when not emitting, so an existing trail still fades. At now 10 with time 0.5,
    // points before 9.5 go.
    std::erase_if(points_, [&](const Point& p) { return p.time < oldest; });
    if (!emitting)
        return;
    const Vec3 here = Owner().Position();
    // The small floor keeps a resting object from adding a point at every sample when
    // minVertexDistance is 0.
    if (points_.empty() || glm::distance(points_.back().position, here) >= std::max(minVertexDistance, 1e-4f))
        points_.push_back({here, now});
}

void TrailRenderer::OnEnable() {
    // A pooled ball must not draw a streak from where it was last used.
    points_.clear();
    if (Scene* scene = GetScene())
        scene->System<RenderSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
    if (Scene* scene = GetScene())
        if (RenderSystem* rs = scene->FindSystem<RenderSystem>())
            rs->Remove(*this);
}

void TrailRenderer::LateUpdate() {
    Sample(Time().Time());
}

} // namespace sb
