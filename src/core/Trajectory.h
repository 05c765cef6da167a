#pragma once

#include "engine/base/Math.h"

#include <optional>

namespace sb {

// A launch that reaches a point: the unit direction and the time of flight.
struct Launch {
    Vec3 direction{0, 0, 1};
    float flightTime = 0;
};

// The direction that carries a ball fired from `origin` at `speed` through `target` under a
// constant `gravity` (no drag, as the ball has none). The flatter arc unless `high`; none when the
// point is out of reach at that speed, or straight above or below the origin.
std::optional<Launch> SolveLaunch(const Vec3& origin, const Vec3& target, float speed, const Vec3& gravity,
                                  bool high = false);

// The flatter launch through `target`; when it is out of reach, the launch that carries farthest
// towards it: the bisector of the line to it and straight up (45° on level ground), which lands
// the ball on that line as far out as the speed allows. Straight towards it when it stands
// directly above or below the origin. The flight time is then the one to the farthest point.
Launch LaunchThrough(const Vec3& origin, const Vec3& target, float speed, const Vec3& gravity);

// Where the ball is `t` seconds after the launch.
Vec3 PointOnFlight(const Vec3& origin, const Vec3& velocity, const Vec3& gravity, float t);

// A physics world that steps velocity before position flies every ball lower than the true
// parabola, by gravity x step / 2 x its time of flight: the direction to launch along at `speed` so
// that the stepped flight follows the parabola of `direction`.
Vec3 SteppedLaunchDirection(const Vec3& direction, float speed, const Vec3& gravity, float step);

} // namespace sb
