#pragma once

#include "engine/scene/Component.h"
#include "src/toolkit/audio/SFX.h"

namespace sb::UI {

// A sound an animation plays through its "PlaySound" event (a popup's whoosh as it flies in).
class UISoundPlayer : public Component {
    SB_OBJECT(UISoundPlayer, Component)
public:
    SFX sound;

    void Reflect(Reflector& r) override;
    void PlaySound();
};

} // namespace sb::UI
