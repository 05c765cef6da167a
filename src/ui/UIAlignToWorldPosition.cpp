/*
 * Passes a world point to the shared alignment helper, taken from a fixed position in one
 * component and from a scene object in the other. Both align at start and, while keepAligned is
 * set, in each late update.
 */
#include "src/ui/UIAlignToWorldPosition.h"

#include "engine/scene/SceneObject.h"
#include "src/toolkit/utils/UIUtils.h"

namespace sb::UI {

void UIAlignToWorldPosition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targetPosition", targetPosition);
    r.Field("keepAligned", keepAligned);
}

void UIAlignToWorldPosition::AlignNow() {
    UIUtils::AlignToWorldPosition(targetPosition, Owner());
}

void UIAlignToWorldPosition::Start() {
    AlignNow();
}

void UIAlignToWorldPosition::LateUpdate() {
    // After the camera moved this frame.
    if (keepAligned)
        AlignNow();
}

void UIAlignToWorldTarget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("keepAligned", keepAligned);
}

void UIAlignToWorldTarget::AlignNow() {
    // The target is resolved on each call; while it is missing, the element keeps its last
    // position.
    if (SceneObject* t = target.Get())
        UIUtils::AlignToWorldObject(*t, Owner());
}

void UIAlignToWorldTarget::Start() {
    AlignNow();
}

void UIAlignToWorldTarget::LateUpdate() {
    if (keepAligned)
        AlignNow();
}

} // namespace sb::UI
