/*
 * Moves a body, or the object itself when there is none, back and forth between two points and
 * turns it. Activate picks the body and fixes both ends and the start time; until then FixedUpdate
 * does nothing. The position is worked out afresh from the elapsed time, so it gathers no error,
 * while the rotation is added step by step.
 */
#include "src/core/MovingPlatform.h"

#include "engine/scene/SceneObject.h"

#include <cmath>

namespace sb {

void MovingPlatform::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("moveDelta", moveDelta);
    r.Field("moveCurve", moveCurve);
    r.Field("moveDuration", moveDuration);
    r.Field("rotationSpeed", rotationSpeed);
    r.Field("autoFindBody", autoFindBody);
    r.Field("local", local);
    r.Field("bodyToMove", bodyToMove);
    r.State("p1", p1_);
    r.State("P2", p2_);
    r.State("startTime", startTime_);
    r.State("Started", started_);
}

void MovingPlatform::Activate() {
    started_ = true;
    // The search overwrites an assigned bodyToMove, even with nothing when no body is found. Turn
    // autoFindBody off to keep a hand-picked one.
    if (autoFindBody) {
        const Platform* platform = Owner().GetComponentInChildren<Platform>();
        bodyToMove =
            Ref<RigidBody>(platform ? platform->GetComponent<RigidBody>() : GetComponent<RigidBody>());
    }
    startTime_ = static_cast<float>(Time().Time());
    // A body's position takes precedence, and local then plays no part.
    if (const RigidBody* b = bodyToMove.Get())
        p1_ = b->Position();
    else
        p1_ = local ? Owner().LocalPosition() : Owner().Position();
    p2_ = p1_ + moveDelta;
}

void MovingPlatform::FixedUpdate() {
    if (!started_)
        return;
    RigidBody* b = bodyToMove.Get();
    SceneObject& o = Owner();
    if (moveDuration > 0) {
        const float t = static_cast<float>(Time().Time()) - startTime_;
        // SetPace keeps pace_ above zero, so this division holds. A change of pace in mid-run
        // would re-time the whole elapsed time and make the platform jump.
        const float duration = moveDuration / pace_;
        const float period = 2 * duration;
        float r = std::fmod(t, period);
        // fmod keeps the sign of t, so a clock behind startTime_ needs this to land within the
        // period.
        if (r < 0)
            r += period;
        // A triangle wave, 0 at p1 and 1 at p2. With a duration of 2 s, t = 2 gives 1, and t = 3
        // gives (2 - 1) / 2 = 0.5 on the way back.
        const float phase = (duration - std::fabs(r - duration)) / duration;
        // The clamp keeps a curve that overshoots from carrying the platform past either end.
        const float k = math::Clamp01(moveCurve.Evaluate(phase));
        const Vec3 target = p1_ + (p2_ - p1_) * k;
        if (b)
            b->MovePosition(target);
        else if (local)
            o.SetLocalPosition(target);
        else
            o.SetPosition(target);
    }
    if (rotationSpeed > 0) {
        const Quat step = math::AngleAxis(rotationSpeed * pace_ * Time().DeltaTime(), math::Up);
        if (b)
            b->MoveRotation(b->Rotation() * step);
        else if (local)
            o.SetLocalRotation(o.LocalRotation() * step);
        else
            o.SetRotation(o.Rotation() * step);
    }
}

} // namespace sb
