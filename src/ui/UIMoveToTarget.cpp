/*
 * Slides a rectangle to a target's local position in a coroutine that waits for the frame's end
 * and the initial delay, then sets the anchored position once a frame until the duration is used
 * up. Both end points are read once after the delay, so a target that moves later is not followed.
 */
#include "src/ui/UIMoveToTarget.h"

#include "engine/scene/ComponentsUtils.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PoolsManager.h"

namespace sb::UI {

void UIMoveToTarget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rectTransform", rectTransform);
    r.Field("target", target);
    r.Field("initialDelay", initialDelay);
    r.Field("animDuration", animDuration);
    r.Field("xCurve", xCurve);
    r.Field("yCurve", yCurve);
    r.Field("autoStart", autoStart);
    r.Field("destroyOnEnd", destroyOnEnd);
}

void UIMoveToTarget::OnEnable() {
    StartMove();
}

void UIMoveToTarget::Start() {
    ComponentsUtils::GetRequiredComponent(*this, rectTransform);
    if (autoStart)
        StartMove();
}

void UIMoveToTarget::StartMove() {
    StartRoutine(Move());
}

Routine UIMoveToTarget::Move() {
    co_await EndOfFrame{};
    co_await WaitForSeconds{initialDelay};
    RectTransform* rect = rectTransform.Get();
    if (!rect)
        rect = GetComponent<RectTransform>();
    SceneObject* goal = target.Get();
    if (!rect || !goal)
        co_return;
    const Vec2 start = rect->AnchoredPosition();
    const Vec3 to = goal->LocalPosition();
    const Vec2 delta = Vec2{to.x, to.y} - start;
    float remaining = animDuration;
    while (remaining > 0) {
        remaining -= Time().DeltaTime();
        // With a duration of 1 and 0.25 left, t is 0.75. The last step can take remaining below
        // zero and t past 1, where the curve's wrap mode decides the value.
        const float t = animDuration > 0 ? 1 - remaining / animDuration : 1;
        if (RectTransform* r = rectTransform ? rectTransform.Get() : GetComponent<RectTransform>())
            r->SetAnchoredPosition(
                {start.x + xCurve.Evaluate(t) * delta.x, start.y + yCurve.Evaluate(t) * delta.y});
        co_await EndOfFrame{};
    }
    if (destroyOnEnd)
        Pooling::PoolsManager::ReleaseObject(&Owner());
}

} // namespace sb::UI
