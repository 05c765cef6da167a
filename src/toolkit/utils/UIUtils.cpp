/*
 * Tells whether the interface covers a screen point, and places interface elements over points in
 * the world. The hit test depends on a raycaster and a list of button types, kept in
 * function-local statics that every caller shares and filled from outside. The alignment uses
 * neither: it needs a main camera and an enclosing canvas.
 */
#include "src/toolkit/utils/UIUtils.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace sb {

namespace {
UIUtils::Raycaster& CurrentRaycaster() {
    static UIUtils::Raycaster raycaster;
    return raycaster;
}
std::vector<const TypeInfo*>& ButtonTypes() {
    static std::vector<const TypeInfo*> types;
    return types;
}

bool Blocks(const SceneObject& element) {
    for (const auto& c : element.Components()) {
        if (dynamic_cast<const UIInputBlocker*>(c.get()))
            return true;
        // IsA also accepts types derived from a registered button, so those need no registration
        // of their own.
        for (const TypeInfo* button : ButtonTypes())
            if (c->GetType().IsA(*button))
                return true;
    }
    return false;
}
} // namespace

bool UIUtils::IsInputBlocked(const Vec2& inputPos) {
    if (!CurrentRaycaster())
        return false;
    for (SceneObject* element : CurrentRaycaster()(inputPos))
        if (element && Blocks(*element))
            return true;
    return false;
}

void UIUtils::SetRaycaster(Raycaster raycaster) {
    CurrentRaycaster() = std::move(raycaster);
}

void UIUtils::AddButtonType(const TypeInfo& type) {
    // Compared by address, so registering a type again does not lengthen the list. The pointer is
    // kept, so the TypeInfo must outlive it.
    if (std::find(ButtonTypes().begin(), ButtonTypes().end(), &type) == ButtonTypes().end())
        ButtonTypes().push_back(&type);
}

bool UIUtils::HasRaycaster() {
    return static_cast<bool>(CurrentRaycaster());
}

void UIUtils::AlignToWorldPosition(const Vec3& worldPosition, SceneObject& ui) {
    Scene* scene = ui.GetScene();
    Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    if (!camera)
        return;
    const Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    if (viewport.z <= 0)
        return;
    Canvas* canvas = ui.GetComponentInParent<Canvas>(true);
    if (!canvas)
        return;
    const Vec2 size = canvas->Rect().Size();
    // Viewport coordinates put the centre at 0.5: on an 800 by 600 canvas, (0.75, 0.5) gives (600
    // - 400, 300 - 300) = (200, 0).
    const Vec3 local{viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2, 0};
    ui.SetLocalPosition(local);
    // A rectangle places its object from its anchors: keep the two in agreement.
    if (auto* rect = ui.GetComponent<RectTransform>()) {
        if (RectTransform* parent = rect->ParentRect()) {
            const UiRect pr = parent->Rect();
            // The anchor reference point in the parent's space, taken between the two anchors at
            // the pivot. For a parent spanning x from -400 to 400 with both anchors at 0, it is
            // -400, so a local x of 200 becomes an anchored x of 600.
            const Vec2 anchor =
                pr.Min() +
                pr.Size() * (rect->AnchorMin() + (rect->AnchorMax() - rect->AnchorMin()) * rect->Pivot());
            rect->SetAnchoredPosition(Vec2{local.x, local.y} - anchor);
        }
    }
}

void UIUtils::AlignToWorldObject(const SceneObject& worldObject, SceneObject& ui) {
    AlignToWorldPosition(worldObject.Position(), ui);
}

} // namespace sb
