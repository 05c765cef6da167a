#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace sb {

class CoreController;

// What the fire-mode button asks of the app controller: whether the player has seen its tutorial.
class IFireModeTutorial {
public:
    virtual ~IFireModeTutorial() = default;
    virtual bool WasFireModeTutoSeen() const = 0;
    virtual void SetFireModeTutoSeen() = 0;
};

// The in-game button that starts the machine gun when the fire-mode meter is full, or offers a
// rewarded video for it otherwise. The screen sets it up and refreshes it every frame it shows it.
class FireModeButton : public Component {
    SB_OBJECT(FireModeButton, Component)
public:
    Ref<CoreController> core;
    // Raised by every refresh with the gauge's target (0 to 1, and above when overfull): the screen
    // wires the gauge's animated target to it.
    GameEvent<float> onProgress;
    Ref<Animator> anim;
    Ref<SceneObject> tuto;
    Ref<SceneObject> blockingTuto;

    void Setup(IFireModeTutorial* app);
    void Refresh(IFireModeTutorial* app);
    void SetFireMode(int /*mode*/) {}
    // The button's click: wired to the pressable button in content.
    void Press();

    bool WasReady() const { return wasReady; }
    float Progress() const { return progress; }

    void Reflect(Reflector& r) override;

private:
    IFireModeTutorial* tutorial = nullptr;
    bool wasReady = false;
    float progress = 0;
};

} // namespace sb
