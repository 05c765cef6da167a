/*
 * Turns the cannon's root towards an aim direction and passes recoil and charging on to the
 * animator; either reference may be unset.
 */
#include "src/core/Cannon.h"

#include "engine/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace sb {

void Cannon::SetDir(const Vec3& dir) {
    // NaN fails the <= test, so the isfinite check is needed to stop it reaching the rotation.
    if (!rotationRoot || glm::length(dir) <= 1e-5f || !std::isfinite(glm::length(dir)))
        return;
    rotationRoot->SetRotation(math::LookRotation(glm::normalize(dir), math::Up));
}

void Cannon::Shoot() {
    if (anim)
        anim->SetTrigger("Shoot");
}

void Cannon::SetCharging(bool on) {
    if (anim)
        anim->SetBool("Charge", on);
}

void Cannon::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("anim", anim);
    r.Field("rotationRoot", rotationRoot);
}

} // namespace sb
