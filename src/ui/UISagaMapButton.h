#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Selectable.h"
#include "src/ui/UIIncrementableCounter.h"

#include <cstdint>

namespace sb {

class AppController;

// One level on the saga map: its 1-based number and its look (ahead, current, finished, or the
// animation of the level just won). Whichever button is tapped, the player's current level starts.
class UISagaMapButton : public Component {
    SB_OBJECT(UISagaMapButton, Component)
public:
    Ref<Button> button;
    Ref<UI::UIIncrementableCounter> num;
    Ref<Animator> anim;

    void Reflect(Reflector& r) override;

    void Setup(AppController* app, std::int32_t index, bool transition);
    // The end of the transition animation: the button keeps its last pose.
    void StopAnim();
    void OnClick();

    std::int32_t LevelIndex() const { return levelIndex_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DisableAnimAtEndOfFrame();

    Ref<AppController> app_;
    Ref<Button> subscribed_;
    GameEvent<>::Handle clickHandle_ = 0;
    std::int32_t levelIndex_ = 0;
};

} // namespace sb
