#pragma once

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sb {

class Texture;

// Vertex colours carry the graphic's own colour; the canvas multiplies in tints and group opacity.
struct UiVertex {
    Vec2 position; // in the rectangle's space
    Vec2 uv;
    Color color;
};

// From vertex `first` on (to the next run), a mesh samples `texture`: text whose glyphs sit on several
// pages of the glyph atlas.
struct UiTextureRun {
    std::size_t first = 0;
    const Texture* texture = nullptr;
};

// Triangles a graphic draws, in its own rectangle's space.
struct UiMesh {
    std::vector<UiVertex> vertices; // three per triangle
    std::vector<UiTextureRun> runs; // none: the whole mesh samples the graphic's MainTexture()
    void Clear() {
        vertices.clear();
        runs.clear();
    }
    // The triangles added from now on sample `texture`.
    void UseTexture(const Texture* texture);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
    }
    // Corners given bottom-left and top-right, with their UVs.
    void AddQuad(Vec2 min, Vec2 max, Vec4 uv, const Color& color);
};

// Something drawn on a canvas inside its rectangle: a colour, an optional material (only its stencil
// comparison, "_StencilComp", is read), and whether the pointer can hit it. The mesh is rebuilt only when
// the graphic or its rectangle changed.
class Graphic : public Component {
    SB_OBJECT(Graphic, Component)
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    AssetRef<Material> material;

    void Reflect(Reflector& r) override;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c);
    // A run-time multiplier over the authored colour (button tints).
    void SetTint(const Color& c);
    const Color& Tint() const { return tint_; }
    void SetMaterial(std::shared_ptr<Material> m);
    Material* GetMaterial() const { return runtimeMaterial_ ? runtimeMaterial_.get() : material.Get(); }

    RectTransform& Rect();
    // The texture the mesh samples; null means the font atlas (text, and its white patch for plain colour).
    virtual const Texture* MainTexture() const { return nullptr; }
    // Whether the pointer over this local point hits it (within the rectangle already).
    virtual bool HitsLocalPoint(const Vec2&) const { return true; }

    void SetVerticesDirty() { meshDirty_ = true; }
    // The mesh for the current rectangle, rebuilt if needed.
    const UiMesh& Mesh();

protected:
    void Awake() override;
    // Fills the mesh for a rectangle; the base draws nothing.
    virtual void PopulateMesh(UiMesh& mesh, const UiRect& rect);
    // Text rebuilds itself when the glyph atlas starts over.
    virtual bool NeedsRebuild() const { return false; }

private:
    Color tint_{1, 1, 1, 1};
    std::shared_ptr<Material> runtimeMaterial_;
    Ref<RectTransform> rect_;
    UiMesh mesh_;
    bool meshDirty_ = true;
    std::uint64_t meshRectVersion_ = 0;
};

// A graphic that draws nothing but still catches the pointer: invisible touch areas.
class UINonDrawingGraphic : public Graphic {
    SB_OBJECT(UINonDrawingGraphic, Graphic)
protected:
    void PopulateMesh(UiMesh& mesh, const UiRect&) override { mesh.Clear(); }
};

// An invisible area that catches every touch inside its rectangle.
class UITouchable : public Graphic {
    SB_OBJECT(UITouchable, Graphic)
protected:
    void PopulateMesh(UiMesh& mesh, const UiRect&) override { mesh.Clear(); }
};

} // namespace sb
