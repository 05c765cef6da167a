#pragma once

#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"

namespace sb::SagaMapLayout {

// Where a rectangle's pivot is in world (screen pixel) space, its layout brought up to date first.
Vec3 WorldPivot(RectTransform& rect);
// Moves a rectangle so that its pivot lands on a world point. The rectangle places its own transform
// from its anchored position, so the move goes through that position rather than the transform.
void MoveTo(RectTransform& rect, const Vec3& world);

} // namespace sb::SagaMapLayout
