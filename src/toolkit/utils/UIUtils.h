#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace sb {

class SceneObject;

// A marker on interface elements that must keep touches away from the game.
class UIInputBlocker : public Component {
    SB_OBJECT(UIInputBlocker, Component)
};

struct UIUtils {
    // Every interface element under a screen point, nearest first.
    using Raycaster = std::function<std::vector<SceneObject*>(const Vec2& screenPoint)>;

    // True when the first element under the point that carries a button or a UIInputBlocker (on the
    // element itself) exists; the aiming ignores presses over the interface. With no canvas to ask,
    // nothing is under the point.
    static bool IsInputBlocked(const Vec2& inputPos);

    // The canvas installs its raycast here, and names its button types, when it starts.
    static void SetRaycaster(Raycaster raycaster);
    static void AddButtonType(const TypeInfo& type);
    static bool HasRaycaster();

    // Places an interface element over a world point seen by the main camera: its local position becomes
    // the point's viewport position scaled to the size of the canvas it sits in, centred. The element is
    // expected directly under a canvas-sized parent centred on the canvas. Points behind the camera leave
    // it where it is.
    static void AlignToWorldPosition(const Vec3& worldPosition, SceneObject& uiObjectToAlign);
    static void AlignToWorldObject(const SceneObject& worldObject, SceneObject& uiObjectToAlign);
};

} // namespace sb
