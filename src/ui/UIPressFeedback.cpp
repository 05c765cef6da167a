/*
 * Scales a control about the size it had in Awake, using one factor, current_. The press event
 * drops the factor to pressedScale at once, Update holds it there while the press lasts and then
 * moves it back to 1, and Apply turns it into the object's scale.
 */
#include "src/ui/UIPressFeedback.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sb::UI {

void UIPressFeedback::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pressedScale", pressedScale);
    r.Field("releaseTime", releaseTime);
    r.Field("pressSound", pressSound);
}

void UIPressFeedback::Awake() {
    rest_ = Owner().LocalScale();
    selectable_ = Ref<Selectable>(Owner().GetComponent<Selectable>());
    if (Selectable* s = selectable_.Get())
        listener_ = s->onPressed.AddListener([this] { OnPressed(); });
}

void UIPressFeedback::OnDestroy() {
    if (Selectable* s = selectable_.Get())
        s->onPressed.RemoveListener(listener_);
}

void UIPressFeedback::OnDisable() {
    // A control hidden mid-press comes back at rest.
    current_ = 1;
    Apply();
}

void UIPressFeedback::OnPressed() {
    current_ = pressedScale;
    Apply();
    // Under the interface's root, so the sound outlives a menu that closes on this tap.
    SceneObject* root = &Owner();
    while (root->Parent())
        root = root->Parent();
    pressSound.Play(*root);
}

void UIPressFeedback::Update() {
    const Selectable* s = selectable_.Get();
    if (s && s->IsPressed() && s->IsInteractable()) {
        current_ = pressedScale;
    } else if (current_ != 1) {
        // The full distance is spread over releaseTime: from 0.92 with 0.14 s, a 0.014 s frame
        // moves 0.008, a tenth of the way. The clamp below stops at exactly 1, also for a
        // pressedScale above 1.
        const float step =
            releaseTime > 0 ? std::abs(1 - pressedScale) * Time().UnscaledDeltaTime() / releaseTime : 1;
        current_ = current_ < 1 ? std::min(1.0f, current_ + step) : std::max(1.0f, current_ - step);
    }
    Apply();
}

void UIPressFeedback::Apply() {
    const Vec3 scale{rest_.x * current_, rest_.y * current_, rest_.z};
    // Runs every frame, so the scale is written only when it differs.
    if (Owner().LocalScale() != scale)
        Owner().SetLocalScale(scale);
}

} // namespace sb::UI
