/*
 * Keeps a graphic's triangles cached and refills them through PopulateMesh when the graphic is
 * marked dirty, its rectangle's version moves on or NeedsRebuild asks for it. UiMesh gathers the
 * triangles and notes where the texture changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLookup.h"

namespace sb {

// Both triangles wind clockwise with y pointing up.
void UiMesh::AddQuad(Vec2 min, Vec2 max, Vec4 uv, const Color& c) {
    const UiVertex bl{min, {uv.x, uv.y}, c}, tl{{min.x, max.y}, {uv.x, uv.w}, c}, tr{max, {uv.z, uv.w}, c},
        br{{max.x, min.y}, {uv.z, uv.y}, c};
    AddTriangle(bl, tl, tr);
    AddTriangle(tr, br, bl);
}

void UiMesh::UseTexture(const Texture* texture) {
    if (!runs.empty() && runs.back().texture == texture)
        return;
    // The last run has no vertices yet, so it is retargeted instead of leaving an empty run
    // behind.
    if (!runs.empty() && runs.back().first == vertices.size()) {
        runs.back().texture = texture;
        return;
    }
    runs.push_back({vertices.size(), texture});
}

void Graphic::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
    r.Field("material", material);
}

void Graphic::Awake() {
    // Every interface object has a rectangle; one authored without gets the default.
    Rect();
    meshDirty_ = true;
}

RectTransform& Graphic::Rect() {
    // Looked up once and then kept; a missing component is added.
    if (!rect_) {
        RectTransform* found = FindUiComponent<RectTransform>(Owner());
        rect_ = Ref<RectTransform>(found ? found : Owner().AddComponent<RectTransform>());
    }
    return *rect_;
}

void Graphic::SetColor(const Color& c) {
    if (c == color)
        return;
    color = c;
    meshDirty_ = true;
}

// The mesh stays valid, because vertices carry only the graphic's own colour.
void Graphic::SetTint(const Color& c) {
    tint_ = c;
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    runtimeMaterial_ = std::move(m);
}

const UiMesh& Graphic::Mesh() {
    RectTransform& rt = Rect();
    const std::uint64_t version = rt.Version();
    if (meshDirty_ || version != meshRectVersion_ || NeedsRebuild()) {
        mesh_.Clear();
        PopulateMesh(mesh_, rt.Rect());
        // Cleared after populating, so changes made meanwhile don't cause another rebuild.
        meshDirty_ = false;
        meshRectVersion_ = version;
    }
    return mesh_;
}

void Graphic::PopulateMesh(UiMesh& mesh, const UiRect&) {
    mesh.Clear();
}

} // namespace sb
