#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "src/toolkit/audio/SFX.h"
#include "src/toolkit/audio/SFXInstance.h"

#include <string>
#include <vector>

namespace sb {

// A visual effect: particle systems, an animator, a sound and a camera shake, played together on a
// copy of the effect taken from the object pool. Callers play the effect template; the copy carries
// its own release when it must go away (a DelayedDestroy, for instance).
class FX : public Component {
    SB_OBJECT(FX, Component)
public:
    Ref<Animator> animator; // receives the trigger "Play"
    std::vector<Ref<ParticleSystem>> particlesArray;
    SFX soundFx;
    std::string cameraTrigger; // sent to the main camera's FXCamAnimator when not empty
    Ref<SceneObject> defaultSpawningCont;
    Ref<ParticleSystem> particles;
    // Sized plays (an explosion of a given radius) scale the copy only when this is set.
    bool scalable = false;
    // Game time slows to hitStopTimeScale for hitStop seconds of real time when the effect plays,
    // so a big moment lands; 0 for none.
    float hitStop = 0;
    float hitStopTimeScale = 0.15f;
    // A shake of the main camera sized with the play: its sway, in world units, at size 1 (a sized
    // play shakes size times as hard, scalable or not); 0 for none. Lasts shakeDuration seconds.
    float shakeAmplitude = 0;
    float shakeDuration = 0.35f;

    void Reflect(Reflector& r) override;

    // Scales this played copy to `size` times its authored scale, when the effect is scalable, and
    // sizes its camera shake.
    void SetSize(float size);
    // The size of this copy's last play (1 until SetSize).
    float PlayedSize() const { return playedSize_; }

    // The sound of the last play of this copy.
    SFXInstance* SfxInstance() const { return sfxInstance_.Get(); }

    // Plays a copy of this effect at the spawner (the default spawner when none is given), under
    // otherParent (the spawner when none is given). Returns the copy's FX, or none.
    FX* PlayInstance(SceneObject* spawnerObj, SceneObject* otherParent);
    // The same with another sound in place of soundFx for this play only (the capture mode's
    // replacements); the effect itself is left as authored.
    FX* PlayInstance(SceneObject* spawnerObj, SceneObject* otherParent, const SFX& sound);
    void PlayNow() { PlayInstance(nullptr, nullptr); }
    static FX* TryPlayInstance(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent);
    // The effect component on a template, or none (with an error naming the template).
    static FX* Of(const AssetRef<SceneObject>& effectTemplate);

    void PlayParticles();
    void StopParticles();

protected:
    void Awake() override;

private:
    FX* Play(SceneObject* spawnerObj, SceneObject* otherParent, const SFX* sound);
    Ref<SFXInstance> sfxInstance_;
    Vec3 authoredScale_{1, 1, 1}; // a pooled copy goes back to it on every play
    float playedSize_ = 1;
};

// The main camera's shake: effects send it their cameraTrigger, or ask for a sway sized with
// their play (a blast shakes as hard as it is big).
// It also holds the hit-stop: game time slowed for a moment of real time.
class FXCamAnimator : public Component {
    SB_OBJECT(FXCamAnimator, Component)
public:
    Ref<Animator> animator;
    // However many blasts at once and however big, the camera sways no further than this.
    float maxShakeAmplitude = 0.6f;

    void Reflect(Reflector& r) override;
    void Trigger(const std::string& trigger);
    // Sways the camera about its place, fading out over `seconds` of real time; shakes asked
    // together add up (to maxShakeAmplitude).
    void Shake(float amplitude, float seconds);
    // A shake for a played effect, sized by the effect's PlayedSize once this frame's set-up of the
    // play is done (the caller sizes the copy right after playing it).
    void ShakeFor(FX& played);
    // The sway the camera is given now (zero when still).
    Vec3 ShakeOffset() const { return offset_; }
    // Slows game time to `timeScale` times its pace for `seconds` of real time. A stop asked while
    // one runs lengthens it (never shortens it). A paused game (time scale 0) is left alone, and
    // the pace is given back only when nobody else changed it during the stop.
    void HitStop(float seconds, float timeScale);
    bool InHitStop() const { return stopping_; }

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    Routine RunHitStop();
    void EndHitStop();
    void ApplyOffset(const Vec3& offset);

    struct Sway {
        float amplitude, seconds, age, phase;
    };
    std::vector<Sway> sways_;
    std::vector<Ref<FX>> pendingShakes_;
    Vec3 offset_{0, 0, 0};
    Vec3 written_{0, 0, 0}; // the local position this shake wrote last
    int swayCount_ = 0;     // varies the phase of each new sway

    bool stopping_ = false;
    double stopEnd_ = 0; // unscaled time
    float paceBefore_ = 1, slowedPace_ = 1;
    RoutineId stopRoutine_ = 0;
};

} // namespace sb
