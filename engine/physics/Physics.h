#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/PhysicsTypes.h"

#include <functional>
#include <limits>
#include <vector>

namespace sb {

class Collider;
class PhysicsWorld;
class RigidBody;
class Scene;
class SceneObject;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<RigidBody> body;     // the collider's body, none when it is static
    Ref<SceneObject> object; // the body's object, or the collider's when it is static
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

// Queries over a scene's physics world. They see every move made so far, including transforms set
// by code since the last step.
namespace Physics {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Every collider touching the sphere, ordered by creation. A radius of zero or less finds nothing.
std::vector<Ref<Collider>> OverlapSphere(Scene& scene, const Vec3& center, float radius,
                                         QueryTriggers triggers = QueryTriggers::COLLIDE);
// The nearest collider along the ray; false when there is none within maxDistance. A ray that
// starts inside a collider does not hit that collider.
bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = Infinity, QueryTriggers triggers = QueryTriggers::COLLIDE);
// One hit per collider along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Scene& scene, const Vec3& origin, const Vec3& direction,
                                   float maxDistance = Infinity,
                                   QueryTriggers triggers = QueryTriggers::COLLIDE);

// A burst of queries over a world nothing changes meanwhile: while a batch lives, the scene's
// queries share the world as it was when the batch began (taking in moves costs as much as a
// short ray, each query). Moves made during a batch are seen by the queries after it ends and by
// the next step. Batches nest.
class QueryBatch {
public:
    explicit QueryBatch(Scene& scene);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

private:
    PhysicsWorld& world_;
};
// Whether the ray meets, within maxDistance, a collider whose object (its body's, as in a hit)
// `counts` takes; the others are passed through. Stops at the first one found, so it is cheaper
// than RaycastAll when one is enough to know.
bool RaycastAny(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                const std::function<bool(const SceneObject&)>& counts,
                QueryTriggers triggers = QueryTriggers::COLLIDE);

Vec3 Gravity(Scene& scene);
void SetGravity(Scene& scene, const Vec3& gravity);

} // namespace Physics
} // namespace sb
