/*
 * Fits each canvas to the screen and keeps it listed in the scene's CanvasSystem while it is
 * enabled. FitToScreen derives one scale, sizes the root rectangle in canvas units and puts the
 * scale on the owner's transform, so the tree below is laid out in canvas units and lands in
 * screen pixels. Group interactivity is answered separately, by walking up the object tree.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<CanvasScaleMode>() {
    // The numbers must match the enumerators' values, which follow from their order in the enum.
    static const EnumInfo info{"CanvasScaleMode",
                               {{"CONSTANT_PIXEL_SIZE", 0}, {"SCALE_WITH_SCREEN_SIZE", 1}}};
    return info;
}

void Canvas::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("sortingOrder", sortingOrder);
    r.Field("scaleMode", scaleMode);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

void Mask::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("showMaskGraphic", showMaskGraphic);
}

RectTransform& Canvas::Rect() {
    if (!rect_) {
        RectTransform* found = FindUiComponent<RectTransform>(Owner());
        rect_ = Ref<RectTransform>(found ? found : Owner().AddComponent<RectTransform>());
    }
    return *rect_;
}

void Canvas::Awake() {
    Rect();
    FitToScreen();
}

void Canvas::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<CanvasSystem>().Add(*this);
}

void Canvas::OnDisable() {
    // With no system found there is no list to leave.
    if (Scene* scene = GetScene())
        if (CanvasSystem* system = scene->FindSystem<CanvasSystem>())
            system->Remove(*this);
}

void Canvas::Update() {
    // The first canvas to run each frame lets the system handle the pointer for all of them.
    if (Scene* scene = GetScene())
        scene->System<CanvasSystem>().ProcessFrame();
}

void Canvas::FitToScreen() {
    const float w = static_cast<float>(std::max(1, Screen::Width()));
    const float h = static_cast<float>(std::max(1, Screen::Height()));
    float scale = 1;
    if (scaleMode == CanvasScaleMode::SCALE_WITH_SCREEN_SIZE && referenceResolution.x > 0 &&
        referenceResolution.y > 0) {
        // Blend in log space, so matching halfway between a wide and a tall screen is symmetric.
        const float match = math::Clamp01(matchWidthOrHeight);
        // On a 1080x960 screen with a 540x960 reference, lw is 1 and lh is 0; a match of 0.5 gives
        // 2^0.5, about 1.41.
        const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
        scale = std::exp2(math::Lerp(lw, lh, match));
    }
    scale_ = scale;
    RectTransform& rt = Rect();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({w / scale, h / scale});
    const Vec3 position{w * 0.5f, h * 0.5f, 0};
    // This runs several times a frame. Writing only real differences avoids marking the whole
    // subtree dirty and raising its transform versions each time.
    if (Owner().LocalPosition() != position)
        Owner().SetLocalPosition(position);
    const Vec3 s{scale, scale, 1};
    if (Owner().LocalScale() != s)
        Owner().SetLocalScale(s);
}

// The nearest groups decide first: a non-interactable one refuses at once, and one with
// ignoreParentGroups ends the walk, so a blocked group above it has no effect.
bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (c->GetType().IsA(CanvasGroup::StaticType()) && c->Enabled()) {
                const auto* g = static_cast<const CanvasGroup*>(c.get());
                if (!g->interactable)
                    return false;
                if (g->ignoreParentGroups)
                    return true;
            }
    }
    return true;
}

} // namespace sb
