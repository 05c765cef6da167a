#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "src/toolkit/audio/SFX.h"

namespace sb::UI {

// Makes a control feel pressed: it squashes to `pressedScale` the moment a finger lands on it, plays
// `pressSound`, and springs back over `releaseTime` once let go (unscaled time, so it works in a paused
// game). A tap shorter than a frame still shows the squash and the spring.
class UIPressFeedback : public Component {
    SB_OBJECT(UIPressFeedback, Component)
public:
    float pressedScale = 0.92f;
    float releaseTime = 0.14f;
    SFX pressSound;

    void Reflect(Reflector& r) override;

    // 1 at rest, pressedScale when fully down.
    float CurrentScale() const { return current_; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnPressed();
    void Apply();

    Ref<Selectable> selectable_;
    GameEvent<>::Handle listener_{};
    Vec3 rest_{1, 1, 1};
    float current_ = 1;
};

} // namespace sb::UI
