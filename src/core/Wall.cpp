/*
 * Hides a wall's intact look by deactivating the whole object that owns its main renderer.
 */
#include "src/core/Wall.h"

#include "engine/scene/SceneObject.h"

namespace sb {

void Wall::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mainRenderer", mainRenderer);
}

void Wall::HideMain() {
    if (MeshRenderer* r = mainRenderer.Get())
        r->Owner().SetActive(false);
}

} // namespace sb
