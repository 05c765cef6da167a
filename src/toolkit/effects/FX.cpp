/*
 * Plays an effect by taking a copy from the pools and starting everything on that copy. The public
 * play methods all lead to one private Play, which starts the animator, particles, sound and
 * camera shake, then places the copy at the spawner. The shake is a separate component on the main
 * camera that passes the trigger to its own animator. Nothing here releases the copy.
 */
#include "src/toolkit/effects/FX.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "src/toolkit/pooling/PoolsManager.h"

namespace sb {

void FX::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("animator", animator);
    r.Field("particlesArray", particlesArray);
    r.Field("soundFx", soundFx);
    r.Field("cameraTrigger", cameraTrigger);
    r.Field("defaultSpawningCont", defaultSpawningCont);
    r.Field("particles", particles);
    r.State("SfxInstance", sfxInstance_);
}

FX* FX::PlayInstance(SceneObject* spawnerObj, SceneObject* otherParent) {
    return Play(spawnerObj, otherParent, nullptr);
}

FX* FX::PlayInstance(SceneObject* spawnerObj, SceneObject* otherParent, const SFX& sound) {
    return Play(spawnerObj, otherParent, &sound);
}

FX* FX::Play(SceneObject* spawnerObj, SceneObject* otherParent, const SFX* sound) {
    SceneObject* spawner = spawnerObj ? spawnerObj : defaultSpawningCont.Get();
    // The parent falls back to the resolved spawner, so a call without arguments puts the copy
    // under defaultSpawningCont. If that is empty too, both are null and the copy is not moved.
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
    // Fields are read through the copy from here on, so its own animator and particles start
    // rather than those of the template.
    if (Animator* a = played->animator.Get())
        a->SetTrigger("Play");
    played->PlayParticles();
    // A sound that is passed in replaces soundFx entirely: if it has neither clip nor template,
    // this play is silent and does not fall back to soundFx.
    const SFX& sfx = sound ? *sound : played->soundFx;
    if (sfx.IsSet())
        played->sfxInstance_ = Ref<SFXInstance>(sfx.Play(*copy));
    // The shake is optional: without a scene, a main camera or an FXCamAnimator on it, the rest of
    // the effect still plays.
    if (!played->cameraTrigger.empty())
        if (Camera* camera = copy->GetScene() ? Camera::Main(*copy->GetScene()) : nullptr)
            if (auto* shake = camera->GetComponent<FXCamAnimator>())
                shake->Trigger(played->cameraTrigger);
    // A parent without a spawner (the caller gave only otherParent) has no place to copy.
    if (parent && spawner)
        copy->SetPositionAndRotation(spawner->Position(), spawner->Rotation());
    return played;
}

FX* FX::TryPlayInstance(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent) {
    return fx ? fx->PlayInstance(spawnerObj, otherParent) : nullptr;
}

FX* FX::Of(const AssetRef<SceneObject>& effectTemplate) {
    // An unset reference gives null without an error; only a set template that lacks an FX is
    // logged.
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

} // namespace sb
