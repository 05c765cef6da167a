/*
 * Converts between a rectangle's anchored position and its pivot in world space.
 */
#include "src/ui/UISagaMapLayout.h"

#include "engine/scene/SceneObject.h"

namespace sb::SagaMapLayout {

Vec3 WorldPivot(RectTransform& rect) {
    rect.Refresh();
    return rect.Owner().Position();
}

void MoveTo(RectTransform& rect, const Vec3& world) {
    rect.Refresh();
    SceneObject& o = rect.Owner();
    // The anchored position shifts in the parent's space, so the world point is converted before
    // taking the difference.
    const Vec3 target = o.Parent() ? o.Parent()->InverseTransformPoint(world) : world;
    const Vec3 local = o.LocalPosition();
    rect.SetAnchoredPosition(rect.AnchoredPosition() + Vec2(target.x - local.x, target.y - local.y));
    rect.Refresh();
}

} // namespace sb::SagaMapLayout
