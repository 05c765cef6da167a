/*
 * Keeps one drawable listed with its scene's RenderSystem: enabling adds it, disabling removes it.
 * The setters pair a mesh or material with its asset path, taken from the asset itself, and
 * WorldBounds works the box out from the current mesh and transform on each call, so nothing has
 * to be refreshed when either changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sb {

void MeshRenderer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mesh", mesh);
    r.Field("sharedMaterial", sharedMaterial);
    r.Field("castShadows", castShadows);
    r.Field("receiveShadows", receiveShadows);
    r.Field("sortingLayerName", sortingLayerName);
    r.Field("sortingOrder", sortingOrder);
    r.Field("lodMesh", lodMesh);
    r.Field("lodScreenSize", lodScreenSize);
    r.Field("shadowMinScreenSize", shadowMinScreenSize);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // The path is read before the call that gives the pointer away, since the order in which
    // arguments are evaluated is unspecified.
    std::string path = material ? material->Path() : std::string();
    sharedMaterial = AssetRef<Material>(std::move(material), std::move(path));
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    std::string path = m ? m->Path() : std::string();
    mesh = AssetRef<Mesh>(std::move(m), std::move(path));
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh)
        return {Owner().Position(), {0, 0, 0}};
    return mesh->LocalBounds().Transformed(Owner().LocalToWorld());
}

void MeshRenderer::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<RenderSystem>().Add(*this);
}

void MeshRenderer::OnDisable() {
    // Without a render system there is no list to leave.
    if (Scene* scene = GetScene())
        if (RenderSystem* rs = scene->FindSystem<RenderSystem>())
            rs->Remove(*this);
}

} // namespace sb
