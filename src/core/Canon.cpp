/*
 * Turns a cannon's root toward a direction and passes shoot and charge requests to its animator,
 * skipping whichever reference is unset.
 */
#include "src/core/Canon.h"

#include "engine/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace sb {

void Canon::SetDir(const Vec3& dir) {
    // Normalizing a zero or non-finite vector would put NaN into the rotation.
    if (!rotationRoot || glm::length(dir) <= 1e-5f || !std::isfinite(glm::length(dir)))
        return;
    rotationRoot->SetRotation(math::LookRotation(glm::normalize(dir), math::Up));
}

void Canon::Shoot() {
    if (anim)
        anim->SetTrigger("Shoot");
}

void Canon::SetCharging(bool on) {
    if (anim)
        anim->SetBool("Charge", on);
}

void Canon::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("anim", anim);
    r.Field("rotationRoot", rotationRoot);
}

} // namespace sb
