#include "src/toolkit/effects/FX.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <algorithm>
#include <cmath>

namespace sb {

void FX::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("animator", animator);
    r.Field("particlesArray", particlesArray);
    r.Field("soundFx", soundFx);
    r.Field("cameraTrigger", cameraTrigger);
    r.Field("defaultSpawningCont", defaultSpawningCont);
    r.Field("particles", particles);
    r.Field("scalable", scalable);
    r.Field("hitStop", hitStop);
    r.Field("hitStopTimeScale", hitStopTimeScale);
    r.State("SfxInstance", sfxInstance_);
}

void FX::Awake() {
    authoredScale_ = Owner().LocalScale();
}

void FX::SetSize(float size) {
    if (scalable && size > 0 && std::isfinite(size))
        Owner().SetLocalScale(authoredScale_ * size);
}

FX* FX::PlayInstance(SceneObject* spawnerObj, SceneObject* otherParent) {
    return Play(spawnerObj, otherParent, nullptr);
}

FX* FX::PlayInstance(SceneObject* spawnerObj, SceneObject* otherParent, const SFX& sound) {
    return Play(spawnerObj, otherParent, &sound);
}

FX* FX::Play(SceneObject* spawnerObj, SceneObject* otherParent, const SFX* sound) {
    SceneObject* spawner = spawnerObj ? spawnerObj : defaultSpawningCont.Get();
    SceneObject* parent = otherParent ? otherParent : spawner;

    SceneObject* copy = Pooling::PoolsManager::InstantiatePrefab<SceneObject>(Owner(), parent);
    if (!copy)
        return nullptr;
    copy->SetActive(true);
    FX* played = copy->GetComponent<FX>();
    if (!played) {
        Log::Error("The effect copy " + copy->Name() + " has lost its FX", copy);
        return nullptr;
    }
    copy->SetLocalScale(played->authoredScale_); // a sized play before must not stay

    if (Animator* a = played->animator.Get())
        a->SetTrigger("Play");
    played->PlayParticles();
    const SFX& sfx = sound ? *sound : played->soundFx;
    if (sfx.IsSet())
        played->sfxInstance_ = Ref<SFXInstance>(sfx.Play(*copy));
    if (!played->cameraTrigger.empty())
        if (Camera* camera = copy->GetScene() ? Camera::Main(*copy->GetScene()) : nullptr)
            if (auto* shake = camera->GetComponent<FXCamAnimator>())
                shake->Trigger(played->cameraTrigger);
    if (played->hitStop > 0)
        if (Camera* camera = copy->GetScene() ? Camera::Main(*copy->GetScene()) : nullptr)
            if (auto* stop = camera->GetComponent<FXCamAnimator>())
                stop->HitStop(played->hitStop, played->hitStopTimeScale);
    // A parent without a spawner (the caller gave only otherParent) has no place to copy.
    if (parent && spawner)
        copy->SetPositionAndRotation(spawner->Position(), spawner->Rotation());
    return played;
}

FX* FX::TryPlayInstance(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent) {
    return fx ? fx->PlayInstance(spawnerObj, otherParent) : nullptr;
}

FX* FX::Of(const AssetRef<SceneObject>& effectTemplate) {
    if (!effectTemplate)
        return nullptr;
    FX* fx = effectTemplate->GetComponent<FX>();
    if (!fx)
        Log::Error("The template " + effectTemplate.Path() + " is not an effect: it has no FX",
                   effectTemplate.Get());
    return fx;
}

void FX::PlayParticles() {
    if (ParticleSystem* p = particles.Get())
        p->Play();
    for (const Ref<ParticleSystem>& ref : particlesArray)
        if (ParticleSystem* p = ref.Get())
            p->Play();
}

void FX::StopParticles() {
    if (ParticleSystem* p = particles.Get())
        p->Stop();
    for (const Ref<ParticleSystem>& ref : particlesArray)
        if (ParticleSystem* p = ref.Get())
            p->Stop();
}

void FXCamAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("animator", animator);
}

void FXCamAnimator::Trigger(const std::string& trigger) {
    if (Animator* a = animator.Get())
        a->SetTrigger(trigger);
}

void FXCamAnimator::HitStop(float seconds, float timeScale) {
    Scene* scene = GetScene();
    if (!scene || !(seconds > 0) || !std::isfinite(seconds) || !IsActiveAndEnabled())
        return;
    GameTime& time = scene->Time();
    const double end = time.UnscaledTime() + seconds;
    if (stopping_) {
        stopEnd_ = std::max(stopEnd_, end);
        return;
    }
    if (time.TimeScale() <= 0)
        return;
    paceBefore_ = time.TimeScale();
    time.SetTimeScale(paceBefore_ * math::Clamp01(timeScale));
    slowedPace_ = time.TimeScale();
    stopEnd_ = end;
    stopping_ = true;
    stopRoutine_ = StartRoutine(RunHitStop());
}

Routine FXCamAnimator::RunHitStop() {
    for (;;) {
        const double left = stopEnd_ - GetScene()->Time().UnscaledTime();
        if (left <= 0)
            break;
        co_await WaitForSecondsRealtime{static_cast<float>(left)};
    }
    EndHitStop();
}

void FXCamAnimator::EndHitStop() {
    if (!stopping_)
        return;
    stopping_ = false;
    if (Scene* scene = GetScene()) {
        GameTime& time = scene->Time();
        if (time.TimeScale() == slowedPace_)
            time.SetTimeScale(paceBefore_);
    }
}

void FXCamAnimator::OnDisable() {
    // The routine stops with the object: the clock must not stay slowed.
    EndHitStop();
}

} // namespace sb
