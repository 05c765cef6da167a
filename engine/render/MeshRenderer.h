#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace sb {

// Draws a mesh with a shared material at its object's transform.
class MeshRenderer : public Component {
    SB_OBJECT(MeshRenderer, Component)
public:
    AssetRef<Mesh> mesh;
    AssetRef<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;
    // Orders transparent objects: layers in the order RenderSystem::SetSortingLayers gives, then the order.
    std::string sortingLayerName = "Default";
    std::int32_t sortingOrder = 0;
    // Smaller on screen than lodScreenSize (a share of the view's height), lodMesh draws instead;
    // smaller than shadowMinScreenSize, it casts no shadow. 0 turns either off.
    AssetRef<Mesh> lodMesh;
    float lodScreenSize = 0;
    float shadowMinScreenSize = 0;

    void Reflect(Reflector& r) override;

    Material* SharedMaterial() const { return sharedMaterial.Get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterial(const AssetRef<Material>& material) { sharedMaterial = material; }
    void SetMesh(std::shared_ptr<Mesh> m);
    // The mesh's box in world space (the object's position alone when there is no mesh).
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

} // namespace sb
