#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace sb {

enum class CanvasScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };
template <>
const EnumInfo& EnumInfoOf<CanvasScaleMode>();

// The root of an interface drawn over the 3D scene, in screen space. Scaling with the screen lays the
// tree out at the reference resolution and scales it to the screen, matching its width (0), its height
// (1) or a blend in between, so tall and short phones lay out alike. Canvases draw in sorting order,
// higher on top.
class Canvas : public Component {
    SB_OBJECT(Canvas, Component)
public:
    std::int32_t sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
    Vec2 referenceResolution{540, 960};
    float matchWidthOrHeight = 0.5f;

    void Reflect(Reflector& r) override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const { return scale_; }
    RectTransform& Rect();
    // Fits the root rectangle to the screen (the system calls it before layout, raycasts and drawing).
    void FitToScreen();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<RectTransform> rect_;
    float scale_ = 1;
};

// Opacity and interactivity over a whole branch of the interface.
class CanvasGroup : public Component {
    SB_OBJECT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Reflect(Reflector& r) override;
    void SetAlpha(float a) { alpha = math::Clamp01(a); }
};

// Clips its children to its graphic's shape through the stencil buffer; the graphic itself shows only when
// showMaskGraphic.
class Mask : public Component {
    SB_OBJECT(Mask, Component)
public:
    bool showMaskGraphic = true;
    void Reflect(Reflector& r) override;
};

// Clips its children to its rectangle without the stencil (cheaper; keeps batches together).
class RectMask : public Component {
    SB_OBJECT(RectMask, Component)
};

// Interactivity of an element given the canvas groups above it.
bool GroupsAllowInteraction(const SceneObject& object);

} // namespace sb
