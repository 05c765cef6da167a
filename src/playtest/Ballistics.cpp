/*
 * Works out how to hit a point with a ball under constant gravity and whether the way there is
 * clear. SolveLaunch turns a target into a direction and a flight time; that direction times the
 * speed is the velocity FlightReaches expects, together with that time. FlightReaches samples the
 * curve with PointOnFlight, so both steps need the same gravity.
 */
#include "src/playtest/Ballistics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "src/core/HitTarget.h"
#include "src/core/ThrowedObject.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace sb {

std::optional<Launch> SolveLaunch(const Vec3& origin, const Vec3& target, float speed, const Vec3& gravity,
                                  bool high) {
    const float g = glm::length(gravity);
    const Vec3 delta = target - origin;
    if (speed <= 0 || !std::isfinite(glm::length(delta)))
        return std::nullopt;
    if (g < 1e-6f) {
        const float len = glm::length(delta);
        if (len < 1e-6f)
            return std::nullopt;
        return Launch{delta / len, len / speed};
    }
    // Work in the plane that holds the gravity and the target: "up" against gravity, "ahead" across.
    const Vec3 up = -gravity / g;
    const float y = glm::dot(delta, up);
    const Vec3 across = delta - up * y;
    const float d = glm::length(across);
    if (d < 1e-4f)
        return std::nullopt; // straight up or down: not a shot anyone takes
    const Vec3 ahead = across / d;
    const float v2 = speed * speed;
    // Negative when no angle reaches the point. With speed 10, g 10, d 5 and y 0 it is 10000 -
    // 2500 = 7500, so root is 86.6; the low arc is atan(13.4 / 50), about 15 degrees, and the high
    // one atan(186.6 / 50), about 75.
    const float disc = v2 * v2 - g * (g * d * d + 2 * y * v2);
    if (disc < 0)
        return std::nullopt;
    const float root = std::sqrt(disc);
    const float angle = std::atan((v2 + (high ? root : -root)) / (g * d));
    const Vec3 dir = glm::normalize(ahead * std::cos(angle) + up * std::sin(angle));
    // Speed across gravity stays constant, so time is distance over it: 5 / (10 * cos 15 degrees),
    // about 0.52 s.
    return Launch{dir, d / (speed * std::cos(angle))};
}

Vec3 PointOnFlight(const Vec3& origin, const Vec3& velocity, const Vec3& gravity, float t) {
    return origin + velocity * t + gravity * (0.5f * t * t);
}

namespace {
// True when one object is the other or an ancestor of it; two siblings do not count. A null `a`
// gives false.
bool Related(const SceneObject* a, const SceneObject& goal) {
    for (const SceneObject* o = a; o; o = o->Parent())
        if (o == &goal)
            return true;
    for (const SceneObject* o = &goal; o; o = o->Parent())
        if (o == a)
            return true;
    return false;
}
} // namespace

bool FlightReaches(Scene& scene, const Vec3& origin, const Vec3& velocity, const Vec3& gravity,
                   float flightTime, const SceneObject& goal) {
    constexpr int Pieces = 12;
    Vec3 from = origin;
    for (int i = 1; i <= Pieces; ++i) {
        // A little past the goal, so a ray that ends on its near face still touches it.
        const float t = flightTime * (static_cast<float>(i) / Pieces) * 1.05f;
        const Vec3 to = PointOnFlight(origin, velocity, gravity, t);
        const Vec3 step = to - from;
        const float len = glm::length(step);
        if (len > 1e-5f) {
            // The first hit that is not skipped decides, so the order in which hits come back
            // matters.
            for (const RaycastHit& hit :
                 Physics::RaycastAll(scene, from, step / len, len, QueryTriggers::IGNORE)) {
                const SceneObject* hitObject = hit.object.Get();
                if (!hitObject)
                    continue;
                if (Related(hitObject, goal))
                    return true;
                if (hitObject->GetComponent<ThrowedObject>())
                    continue;
                const HitTarget* target = hitObject->GetComponentInParent<HitTarget>();
                if (target && target->breakable && !target->Dead())
                    continue;
                return false;
            }
        }
        from = to;
    }
    // Nothing decisive was met, which includes a flight time of 0, where every piece is empty.
    return false;
}

} // namespace sb
