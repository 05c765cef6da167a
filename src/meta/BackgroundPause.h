#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "src/persistence/SavedDataController.h"

namespace sb {

// What the game does when the application leaves the player (a phone's home button, another window
// taking the focus, a minimised window) and comes back: the run stops where it is, the record is
// written while the system may still end the process, and the sound goes quiet; on return the game
// time and the sound come back as they were, so a game that was already stopped stays stopped.
class BackgroundPause : public Component {
    SB_OBJECT(BackgroundPause, Component)
public:
    Ref<SavedDataController> savedDataController;

    void Reflect(Reflector& r) override;

    void OnApplicationPause(bool paused);
    bool Away() const { return away_; }

protected:
    // Listening lasts from Awake to OnDestroy, as the notice can come while the object is off.
    void Awake() override;
    void OnDestroy() override;

private:
    GameEvent<bool>::Handle listener_ = 0;
    bool away_ = false;
    float timeScaleBefore_ = 1;
    float volumeBefore_ = 1;
};

} // namespace sb
