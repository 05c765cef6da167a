#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "src/toolkit/localization/TextWrapper.h"

#include <string>

namespace sb {

class AppController;
class ChallengeEventsController;
class UIChallengeEventsPopup;

// The way into the current challenge event, on the saga map menu: its type's icon, the time left,
// a mark until the event is opened, a finished look once it is won, and a tutorial hand shown until
// the first tap.
class UIChallengeEventsButton : public Component {
    SB_OBJECT(UIChallengeEventsButton, Component)
public:
    Ref<Animator> anim;
    Ref<UI::TextWrapper> timer;
    Ref<Image> icon;
    Ref<SceneObject> notif;
    Ref<UIChallengeEventsPopup> confirmPopup;
    Ref<SceneObject> tuto;

    // "{0:00}h {1:00}m {2:00}s" of a time left: the hours within the day, whole days not shown.
    static std::string FormatRemaining(double seconds);

    void Reflect(Reflector& r) override;

    void Setup(AppController* app);
    void Refresh();
    void StartEvent();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    ChallengeEventsController* Events() const;
    void UpdateState();
    void UpdateTimer();
    void Unsubscribe();

    Ref<AppController> app;
    Ref<ChallengeEventsController> subscribed_;
    GameEvent<>::Handle changedHandle_ = 0, completedHandle_ = 0;
};

} // namespace sb
