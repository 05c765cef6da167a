/*
 * Moves a pickup along a smoothed path and adds a sine bob on top. Start picks a first waypoint
 * and a target, and Update then damps towards the target, draws another on arrival and turns the
 * object at a limited speed. The path without the bob lives in currentNominalPos_, so the bob
 * never feeds back into it.
 */
#include "src/core/MovingPickup.h"

#include "engine/anim/SmoothDamp.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace sb {

void MovingPickup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targetReachMaxDist", targetReachMaxDist);
    r.Field("maxSpeed", maxSpeed);
    r.Field("smoothTime", smoothTime);
    r.Field("ySinusFreq", ySinusFreq);
    r.Field("ySinusAmple", ySinusAmple);
    r.Field("maxDegreRotationPerSec", maxDegreRotationPerSec);
    r.Field("positions", positions);
    r.State("currentTarget", currentTarget_);
    r.State("currentNominalPos", currentNominalPos_);
    r.State("currentVelocity", currentVelocity_);
}

void MovingPickup::Start() {
    // Needs two waypoints to fly; with fewer it stays where it was placed.
    if (positions.size() < 2) {
        Log::Warning("MovingPickup on " + Owner().Name() + " needs at least two positions", this);
        return;
    }
    // Starts on one of the first two waypoints, which the check above guarantees to exist.
    currentNominalPos_ = positions[static_cast<std::size_t>(Random::Range(0, 2))];
    Owner().SetPosition(currentNominalPos_);
    ChooseNextTarget();
    ready_ = true;
}

// May draw the waypoint it already has; the arrival test in Update then simply draws again.
void MovingPickup::ChooseNextTarget() {
    currentTarget_ =
        positions[static_cast<std::size_t>(Random::Range(0, static_cast<int>(positions.size())))];
}

void MovingPickup::Update() {
    if (!ready_)
        return;
    const float dt = Time().DeltaTime();
    // The velocity is kept from frame to frame and not reset on a new target, so the path bends
    // instead of stopping.
    currentNominalPos_ =
        math::SmoothDamp(currentNominalPos_, currentTarget_, currentVelocity_, smoothTime, dt, maxSpeed);
    const float bob = ySinusAmple * std::sin(static_cast<float>(Time().Time()) * ySinusFreq);
    SceneObject& o = Owner();
    o.SetPosition(currentNominalPos_ + Vec3(0, bob, 0));
    // Measured with the bob included: exactly on its target but bobbing 0.6 high, a pickup with a
    // reach of 0.5 has not arrived yet.
    if (glm::length(o.Position() - currentTarget_) < targetReachMaxDist)
        ChooseNextTarget();
    const Vec3 to = currentTarget_ - o.Position();
    // Too short a vector has no usable direction and cannot be normalised, so the rotation is left
    // alone.
    if (glm::length(to) > 1e-5f) {
        const Quat want = math::LookRotation(glm::normalize(to), math::Up);
        const Quat from = o.Rotation();
        // The angle between the two orientations, whichever sign the quaternions carry.
        const float cosHalf = std::fabs(math::Clamp(glm::dot(from, want), -1.0f, 1.0f));
        const float angle = glm::degrees(2.0f * std::acos(cosHalf));
        const float maxStep = maxDegreRotationPerSec * dt;
        // Otherwise turns by a fraction of the angle: 90 degrees to go at 90 per second with a dt
        // of 0.02 allows 1.8 degrees, a fraction of 0.02. The second test keeps a tiny angle out
        // of the division.
        if (angle <= maxStep || angle < 1e-4f)
            o.SetRotation(want);
        else
            o.SetRotation(glm::slerp(from, want, maxStep / angle));
    }
}

} // namespace sb
