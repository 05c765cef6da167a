#include "src/meta/BackgroundPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/platform/DeviceBridge.h"
#include "engine/scene/Scene.h"

namespace sb {

void BackgroundPause::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("savedDataController", savedDataController);
    r.State("Away", away_);
}

void BackgroundPause::Awake() {
    Ref<BackgroundPause> self(this);
    listener_ = ApplicationEvents::OnPause().AddListener([self](bool paused) {
        if (BackgroundPause* p = self.Get())
            p->OnApplicationPause(paused);
    });
    // Created while the application is already away (a scene loaded behind a minimised window).
    if (ApplicationEvents::InBackground())
        OnApplicationPause(true);
}

void BackgroundPause::OnDestroy() {
    if (listener_)
        ApplicationEvents::OnPause().RemoveListener(listener_);
    listener_ = 0;
    // The listener's volume outlives the scene: the next one must not start silent.
    if (away_)
        OnApplicationPause(false);
}

void BackgroundPause::OnApplicationPause(bool paused) {
    Scene* scene = GetScene();
    if (paused == away_ || !scene)
        return;
    away_ = paused;
    GameTime& time = scene->Time();
    if (paused) {
        timeScaleBefore_ = time.TimeScale();
        time.SetTimeScale(0);
        volumeBefore_ = AudioListener::Volume();
        AudioListener::SetVolume(0);
        if (SavedDataController* saved = savedDataController.Get())
            saved->SaveData();
        Log::Info("The game went to the background: paused and saved");
        return;
    }
    // What was changed while away (by the player, by a screen) is theirs to keep.
    if (time.TimeScale() == 0)
        time.SetTimeScale(timeScaleBefore_);
    if (AudioListener::Volume() == 0)
        AudioListener::SetVolume(volumeBefore_);
    Log::Info("The game came back from the background");
}

} // namespace sb
