#include "src/core/IdleMotion.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace sb {

void IdleMotion::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("spin", spin);
    r.Field("swing", swing);
    r.Field("swingSpeed", swingSpeed);
    r.Field("bobHeight", bobHeight);
    r.Field("bobSpeed", bobSpeed);
    r.Field("pulse", pulse);
    r.Field("pulseSpeed", pulseSpeed);
    r.Field("glint", glint);
    r.Field("faceCamera", faceCamera);
}

void IdleMotion::Start() {
    SceneObject& o = Owner();
    basePosition_ = o.LocalPosition();
    baseRotation_ = o.LocalRotation();
    baseScale_ = o.LocalScale();
    // Neighbours out of step with one another, the same way in every run.
    const Vec3 p = o.Position();
    phase_ = std::fmod(std::abs(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f), 2.0f * math::Pi);
    startTime_ = Time().Time();
}

IdleMotion::Pose IdleMotion::At(float t) const {
    Pose pose;
    pose.position = basePosition_ + Vec3{0, bobHeight * std::sin(t * bobSpeed + phase_), 0};
    const Vec3 angles = spin * t + swing * std::sin(t * swingSpeed + phase_);
    pose.rotation = baseRotation_ * math::FromEuler(angles);
    const float wave = std::sin(t * pulseSpeed + phase_);
    float k = 1 + pulse * wave;
    if (glint)
        k = std::pow(std::max(0.0f, wave), 12.0f); // a short flash at the top of each wave
    pose.scale = baseScale_ * k;
    return pose;
}

void IdleMotion::Update() {
    const Pose pose = At(static_cast<float>(Time().Time() - startTime_));
    SceneObject& o = Owner();
    o.SetLocalPositionAndRotation(pose.position, pose.rotation);
    o.SetLocalScale(pose.scale);
    if (!faceCamera)
        return;
    // An icon reads only face on: turn it to the camera, then let it rock about that.
    Scene* scene = GetScene();
    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    if (!camera)
        return;
    const Vec3 away = o.Position() - camera->Owner().Position();
    if (glm::dot(away, away) > 1e-8f)
        o.SetRotation(math::LookRotation(glm::normalize(away)) * glm::inverse(baseRotation_) * pose.rotation);
}

} // namespace sb
