#pragma once

#include "engine/base/Math.h"

#include <optional>

namespace sb {

class Scene;
class SceneObject;

// A launch that reaches a point: the unit direction and the time of flight.
struct Launch {
    Vec3 direction{0, 0, 1};
    float flightTime = 0;
};

// The direction that carries a ball fired from `origin` at `speed` through `target` under a
// constant `gravity` (no drag, as the ball has none). The low arc unless `high`; none when the
// point is out of reach at that speed.
std::optional<Launch> SolveLaunch(const Vec3& origin, const Vec3& target, float speed, const Vec3& gravity,
                                  bool high = false);

// Where the ball is `t` seconds after the launch.
Vec3 PointOnFlight(const Vec3& origin, const Vec3& velocity, const Vec3& gravity, float t);

// Follows the flight in short straight pieces with rays and says whether the first solid thing it
// meets belongs to `goal` (the object, or one above or below it) or is a breakable target, which
// the ball smashes through on its way. Triggers and other balls are ignored.
bool FlightReaches(Scene& scene, const Vec3& origin, const Vec3& velocity, const Vec3& gravity,
                   float flightTime, const SceneObject& goal);

} // namespace sb
