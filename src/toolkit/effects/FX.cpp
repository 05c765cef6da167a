/*
 * Plays an effect on a pooled copy of its template and hands its camera side to the main camera's
 * FXCamAnimator. PlayInstance goes through Play, which takes the copy, puts back its scale and
 * size, starts its parts and returns the copy's FX; a caller that wants another size then calls
 * SetSize on that FX, not on the template. The camera component sums the running sways into one
 * offset in LateUpdate, and slows the scene's clock until a routine, or its own disabling, gives
 * the pace back. Without a main camera carrying that component, the effect plays without trigger,
 * shake or hit-stop.
 */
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
    r.Field("shakeAmplitude", shakeAmplitude);
    r.Field("shakeDuration", shakeDuration);
    r.State("SfxInstance", sfxInstance_);
}

void FX::Awake() {
    authoredScale_ = Owner().LocalScale();
}

void FX::SetSize(float size) {
    // Written as a negated test so that NaN is refused too; a refused size leaves the last one in
    // force.
    if (!(size > 0) || !std::isfinite(size))
        return;
    playedSize_ = size;
    // Scales from the authored size, not the current one, so repeated calls do not compound:
    // authored 2 with size 3 gives 6 each time.
    if (scalable)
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
    played->playedSize_ = 1;

    if (Animator* a = played->animator.Get())
        a->SetTrigger("Play");
    played->PlayParticles();
    // A sound passed in wins even when it is not set, and the play is then silent; soundFx is the
    // fallback for a null pointer only.
    const SFX& sfx = sound ? *sound : played->soundFx;
    if (sfx.IsSet())
        played->sfxInstance_ = Ref<SFXInstance>(sfx.Play(*copy));
    if (!played->cameraTrigger.empty())
        if (Camera* camera = copy->GetScene() ? Camera::Main(*copy->GetScene()) : nullptr)
            if (auto* shake = camera->GetComponent<FXCamAnimator>())
                shake->Trigger(played->cameraTrigger);
    if (played->shakeAmplitude > 0)
        if (Camera* camera = copy->GetScene() ? Camera::Main(*copy->GetScene()) : nullptr)
            if (auto* shake = camera->GetComponent<FXCamAnimator>())
                shake->ShakeFor(*played);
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
    r.Field("maxShakeAmplitude", maxShakeAmplitude);
}

void FXCamAnimator::Shake(float amplitude, float seconds) {
    if (!(amplitude > 0) || !(seconds > 0) || !std::isfinite(amplitude) || !std::isfinite(seconds))
        return;
    // Each sway starts at another phase, so two blasts together do not cancel out.
    sways_.push_back({amplitude, seconds, 0, 1.7f * static_cast<float>(swayCount_++)});
}

void FXCamAnimator::ShakeFor(FX& played) {
    pendingShakes_.emplace_back(&played);
}

void FXCamAnimator::LateUpdate() {
    // An amplitude of 0.2 on a copy sized to 3 asks for a sway of 0.6. An effect destroyed since
    // it was queued is skipped.
    for (const Ref<FX>& ref : pendingShakes_)
        if (FX* fx = ref.Get())
            Shake(fx->shakeAmplitude * fx->PlayedSize(), fx->shakeDuration);
    pendingShakes_.clear();
    // A leftover offset keeps the update going with no sways left, so that the camera is brought
    // back to its base.
    if (sways_.empty() && offset_ == Vec3(0))
        return;
    Scene* scene = GetScene();
    // Real time, so a hit-stop's slow motion does not drag the shake out; a paused game holds it.
    const float dt = scene && scene->Time().TimeScale() > 0 ? scene->Time().UnscaledDeltaTime() : 0.0f;
    Vec3 sum{0, 0, 0};
    for (Sway& s : sways_) {
        s.age += dt;
        // The fade is quadratic: halfway through its time, a sway of 0.4 is down to 0.4 * 0.5 *
        // 0.5 = 0.1.
        const float left = 1 - std::min(s.age / s.seconds, 1.0f);
        const float a = s.amplitude * left * left;
        const float t = s.age * 2 * math::Pi;
        // With t in turns, the camera sways 23 times a second sideways and 29 times up and down,
        // so the path does not look like a straight line. Depth is untouched.
        sum += Vec3{std::sin(t * 23 + s.phase), 0.8f * std::sin(t * 29 + 2.1f + s.phase), 0} * a;
    }
    // A sway that has reached its end already added zero above, so dropping it causes no jump.
    sways_.erase(
        std::remove_if(sways_.begin(), sways_.end(), [](const Sway& s) { return s.age >= s.seconds; }),
        sways_.end());
    const float len = glm::length(sum);
    // Shortens the sum but keeps its direction: a length of 1.2 under a limit of 0.6 is halved.
    if (len > maxShakeAmplitude && len > 0)
        sum *= maxShakeAmplitude / len;
    ApplyOffset(sum);
}

void FXCamAnimator::ApplyOffset(const Vec3& offset) {
    // The sway rides on whatever else places the camera: when something moved it since the last
    // frame (an animated shake), that place is the new base; otherwise the last sway is taken back.
    const Vec3 now = Owner().LocalPosition();
    // With the base at 5 and a last sway of 0.2, finding 5.2 gives back 5; finding 6 means
    // something else moved the camera, and 6 becomes the base.
    const Vec3 base = now == written_ ? now - offset_ : now;
    offset_ = offset;
    written_ = base + offset;
    Owner().SetLocalPosition(written_);
}

void FXCamAnimator::Trigger(const std::string& trigger) {
    if (Animator* a = animator.Get())
        a->SetTrigger(trigger);
}

void FXCamAnimator::HitStop(float seconds, float timeScale) {
    Scene* scene = GetScene();
    // A disabled component is refused because its routine could not run to give the pace back.
    if (!scene || !(seconds > 0) || !std::isfinite(seconds) || !IsActiveAndEnabled())
        return;
    GameTime& time = scene->Time();
    const double end = time.UnscaledTime() + seconds;
    if (stopping_) {
        // Only the end moves; the pace of the stop already running stays, whatever timeScale the
        // new one asks for.
        stopEnd_ = std::max(stopEnd_, end);
        return;
    }
    if (time.TimeScale() <= 0)
        return;
    paceBefore_ = time.TimeScale();
    // The clamp keeps a stop from speeding the game up. At pace 1, a timeScale of 0.15 runs the
    // game at 0.15.
    time.SetTimeScale(paceBefore_ * math::Clamp01(timeScale));
    // Read back from the clock, so that EndHitStop compares with the value the clock really holds.
    slowedPace_ = time.TimeScale();
    stopEnd_ = end;
    stopping_ = true;
    stopRoutine_ = StartRoutine(RunHitStop());
}

Routine FXCamAnimator::RunHitStop() {
    for (;;) {
        // The end is read afresh after each wait, since HitStop may have moved it: a wait meant to
        // end at 10.3 finds 0.2 seconds left if the end is now 10.5.
        const double left = stopEnd_ - GetScene()->Time().UnscaledTime();
        if (left <= 0)
            break;
        co_await WaitForSecondsRealtime{static_cast<float>(left)};
    }
    EndHitStop();
}

void FXCamAnimator::EndHitStop() {
    // Both the routine and OnDisable come here; the flag lets the pace be given back once per
    // stop.
    if (!stopping_)
        return;
    stopping_ = false;
    if (Scene* scene = GetScene()) {
        GameTime& time = scene->Time();
        // A pause set during the stop no longer matches slowedPace_, so it stays in place.
        if (time.TimeScale() == slowedPace_)
            time.SetTimeScale(paceBefore_);
    }
}

void FXCamAnimator::OnDisable() {
    // The routine stops with the object: the clock must not stay slowed.
    EndHitStop();
    // Nor may the camera stay off its place.
    sways_.clear();
    pendingShakes_.clear();
    if (offset_ != Vec3(0))
        ApplyOffset({0, 0, 0});
}

} // namespace sb
