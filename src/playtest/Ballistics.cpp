/*
 * Approximates the curved flight by twelve straight chords and casts one ray along each, in flight
 * order. Every hit is either passed over or settles the answer at once, so the result depends on
 * the order in which hits arrive. A flight that runs out without touching the goal counts as a
 * miss.
 */
#include "src/playtest/Ballistics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "src/core/HitTarget.h"
#include "src/core/ThrownObject.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace sb {

namespace {
// Either one may be the ancestor of the other; siblings under a common parent are not related.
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
    // A flight of 1.2 s gives pieces of 0.105 s, the last ending at 1.26 s.
    constexpr int Pieces = 12;
    Vec3 from = origin;
    for (int i = 1; i <= Pieces; ++i) {
        // A little past the goal, so a ray that ends on its near face still touches it.
        const float t = flightTime * (static_cast<float>(i) / Pieces) * 1.05f;
        const Vec3 to = PointOnFlight(origin, velocity, gravity, t);
        const Vec3 step = to - from;
        const float len = glm::length(step);
        // A piece of no length has no direction, and dividing by it would spoil the ray.
        if (len > 1e-5f) {
            for (const RaycastHit& hit :
                 Physics::RaycastAll(scene, from, step / len, len, QueryTriggers::IGNORE)) {
                const SceneObject* hitObject = hit.object.Get();
                if (!hitObject)
                    continue;
                if (Related(hitObject, goal))
                    return true;
                if (hitObject->GetComponent<ThrownObject>())
                    continue;
                const HitTarget* target = hitObject->GetComponentInParent<HitTarget>();
                if (target && target->breakable && !target->Dead())
                    continue;
                return false;
            }
        }
        from = to;
    }
    return false;
}

} // namespace sb
