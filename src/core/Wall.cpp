/*
 * Gives the mesh renderers under its object the ambiance's wall material on Awake, and can later
 * hide the object of its main renderer.
 */
#include "src/core/Wall.h"

#include "engine/scene/SceneObject.h"
#include "src/ambiance/AmbianceController.h"

namespace sb {

void Wall::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mainRenderer", mainRenderer);
}

void Wall::Awake() {
    const AmbianceController* ambiance = AmbianceController::Instance();
    // Without an ambiance or a wall material, the renderers keep their own.
    if (!ambiance || !ambiance->WallMat())
        return;
    for (MeshRenderer* r : Owner().GetComponentsInChildren<MeshRenderer>(true))
        r->SetSharedMaterial(ambiance->WallMat());
}

void Wall::HideMain() {
    if (MeshRenderer* r = mainRenderer.Get())
        r->Owner().SetActive(false);
}

} // namespace sb
