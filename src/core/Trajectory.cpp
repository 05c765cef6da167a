/*
 * Aims a ball under constant gravity. SolveLaunch reduces the problem to height and horizontal
 * distance in the plane of the flight, solves the angle there and turns it back into a 3D
 * direction. LaunchThrough tries that first and falls back to the farthest launch when there is no
 * solution.
 */
#include "src/core/Trajectory.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace sb {

namespace {
// The plane that holds the gravity and the target: "up" against gravity, "ahead" across it.
struct Plane {
    Vec3 up{0, 1, 0};
    Vec3 ahead{0, 0, 1};
    float height = 0; // of the target above the origin
    float across = 0; // horizontal distance to it
};

std::optional<Plane> PlaneTo(const Vec3& delta, const Vec3& gravity, float g) {
    Plane p;
    // Divides by g, so callers must rule out near-zero gravity first.
    p.up = -gravity / g;
    p.height = glm::dot(delta, p.up);
    const Vec3 flat = delta - p.up * p.height;
    p.across = glm::length(flat);
    if (!(p.across >= 1e-4f)) // straight up or down, or not a number
        return std::nullopt;
    p.ahead = flat / p.across;
    return p;
}

Vec3 Along(const Plane& p, float angle) {
    return glm::normalize(p.ahead * std::cos(angle) + p.up * std::sin(angle));
}
} // namespace

std::optional<Launch> SolveLaunch(const Vec3& origin, const Vec3& target, float speed, const Vec3& gravity,
                                  bool high) {
    const float g = glm::length(gravity);
    const Vec3 delta = target - origin;
    // The negated comparison also refuses a speed that is not a number.
    if (!(speed > 0) || !std::isfinite(glm::length(delta)) || !std::isfinite(g))
        return std::nullopt;
    // Without gravity the flight is a straight line, and the angle formula below would divide by
    // zero.
    if (g < 1e-6f) {
        const float len = glm::length(delta);
        if (len < 1e-6f)
            return std::nullopt;
        return Launch{delta / len, len / speed};
    }
    const std::optional<Plane> p = PlaneTo(delta, gravity, g);
    if (!p)
        return std::nullopt;
    const float v2 = speed * speed;
    // Negative when the target is out of reach. With speed 10, gravity 10 and a level target 6
    // away, it is 10000 - 3600 = 6400, so the root is 80; the flat arc has tangent (100 - 80) /
    // 60, about 18 degrees, and the high one 180 / 60, about 72.
    const float disc = v2 * v2 - g * (g * p->across * p->across + 2 * p->height * v2);
    if (disc < 0)
        return std::nullopt;
    const float root = std::sqrt(disc);
    const float angle = std::atan((v2 + (high ? root : -root)) / (g * p->across));
    return Launch{Along(*p, angle), p->across / (speed * std::cos(angle))};
}

Launch LaunchThrough(const Vec3& origin, const Vec3& target, float speed, const Vec3& gravity) {
    if (std::optional<Launch> launch = SolveLaunch(origin, target, speed, gravity))
        return *launch;
    const Vec3 delta = target - origin;
    const float len = glm::length(delta);
    const float g = glm::length(gravity);
    if (!(len > 1e-6f) || !std::isfinite(len))
        return Launch{Vec3(0), 0};
    const std::optional<Plane> p = g > 1e-6f ? PlaneTo(delta, gravity, g) : std::nullopt;
    if (!p || !(speed > 0))
        return Launch{delta / len, speed > 0 ? len / speed : 0};
    const float elevation = std::atan2(p->height, p->across);
    // Halfway between the line to the target and straight up: 45 degrees plus half the elevation,
    // so a target seen at 30 degrees gives 60.
    const float angle = 0.25f * 3.14159265f + 0.5f * elevation;
    // On the line to the target, the ball lands after 2 v sin(angle - elevation) / (g cos(elevation)).
    const float time = 2 * speed * std::sin(angle - elevation) / (g * std::cos(elevation));
    return Launch{Along(*p, angle), time};
}

Vec3 PointOnFlight(const Vec3& origin, const Vec3& velocity, const Vec3& gravity, float t) {
    return origin + velocity * t + gravity * (0.5f * t * t);
}

Vec3 SteppedLaunchDirection(const Vec3& direction, float speed, const Vec3& gravity, float step) {
    if (!(glm::length(direction) > 1e-6f))
        return direction; // no launch stays no launch
    // Stepping velocity first adds gravity x step / 2 to the average velocity, so that much is
    // taken off beforehand. With gravity -10 and a step of 0.02, the launch gains 0.1 upwards.
    const Vec3 v = direction * speed - gravity * (0.5f * step);
    const float len = glm::length(v);
    return len > 1e-6f && std::isfinite(len) ? v / len : direction;
}

} // namespace sb
