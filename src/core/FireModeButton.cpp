/*
 * Turns the core controller's fire-mode state into one progress value on each refresh, then passes
 * it to the gauge's listeners, the animator and the tutorial objects. A press goes the other way:
 * it starts the fire mode and tells the app kept by Setup that the tutorial was seen. Refresh uses
 * the app passed to it, not the kept one.
 */
#include "src/core/FireModeButton.h"

#include "src/core/CoreController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"

namespace sb {

void FireModeButton::Setup(IFireModeTutorial* app) {
    tutorial = app;
}

void FireModeButton::Press() {
    if (CoreController* c = core.Get())
        c->StartFireMode();
    if (tutorial)
        tutorial->SetFireModeTutoSeen();
}

void FireModeButton::Refresh(IFireModeTutorial* app) {
    const CoreController* c = core.Get();
    if (!c)
        return;
    const bool onFire = c->OnFire();
    if (onFire) {
        // During a burst the gauge is the ball count over the burst size: 15 of 60 gives 0.25. No
        // tuning or a zero size gives 0 rather than a division by zero.
        const std::int32_t burst = c->coreDef ? c->coreDef->machineGunBallCount : 0;
        progress =
            burst != 0 ? static_cast<float>(c->MachineGunBallCount()) / static_cast<float>(burst) : 0.0f;
    } else {
        const std::int32_t unlock = c->CurrentFireModeDef().fireModeUnlockScore;
        // An unlock score of 0 means the meter is always full.
        progress = unlock != 0 ? static_cast<float>(c->FireModeScore()) / static_cast<float>(unlock) : 1.0f;
    }
    if (Animator* a = anim.Get())
        a->SetBool("Fire", onFire);
    onProgress.Invoke(progress);
    const bool ready = progress >= 1.0f;
    // wasReady still holds the previous refresh here, so the video offer is reported once per fall
    // from full, not on every frame below it.
    if (!ready && wasReady)
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->OnRewardedVideoButtonShown("Core_FireMode");
    wasReady = ready;
    if (Animator* a = anim.Get())
        a->SetBool("Ready", ready);
    const bool showTuto = ready && app && !app->WasFireModeTutoSeen();
    if (SceneObject* t = tuto.Get())
        t->SetActive(showTuto);
    if (SceneObject* t = blockingTuto.Get())
        t->SetActive(showTuto);
}

void FireModeButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("core", core);
    r.Field("onProgress", onProgress);
    r.Field("anim", anim);
    r.Field("tuto", tuto);
    r.Field("blockingTuto", blockingTuto);
    r.State("wasReady", wasReady);
    r.State("progress", progress);
}

} // namespace sb
