#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "src/ambiance/SkinBase.h"
#include "src/meta/AppController.h"

namespace sb {

// The toast that announces a newly unlocked skin wherever the player is: its picture, a title for
// its kind, and the animator's "Show".
class UISkinNotif : public Component {
    SB_OBJECT(UISkinNotif, Component)
public:
    Ref<AppController> app;
    Ref<SceneObject> cannonTitle;
    Ref<SceneObject> ambianceTitle;
    Ref<Image> thumb;
    Ref<Animator> animator;

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Announce(const AssetRef<SkinBase>& skin, bool cannon);

    Ref<AppController> subscribed_;
    GameEvent<>::Handle cannonHandle_ = 0, ambianceHandle_ = 0;
};

} // namespace sb
