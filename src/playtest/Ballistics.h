#pragma once

#include "engine/base/Math.h"
#include "src/core/Trajectory.h"

namespace sb {

class Scene;
class SceneObject;

// Follows the flight in short straight pieces with rays and says whether the first solid thing it
// meets belongs to `goal` (the object, or one above or below it) or is a breakable target, which
// the ball smashes through on its way. Triggers and other balls are ignored.
bool FlightReaches(Scene& scene, const Vec3& origin, const Vec3& velocity, const Vec3& gravity,
                   float flightTime, const SceneObject& goal);

} // namespace sb
