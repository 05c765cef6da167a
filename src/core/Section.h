#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace sb {

// The root component of a section template: the rules of one screen of targets.
class Section : public Component {
    SB_OBJECT(Section, Component)
public:
    // Balls given for the section; negative means unlimited.
    std::int32_t ballCount = 0;
    // Time limit in seconds from the first ball; 0 or less means none.
    float durationMax = -1;
    // When the time limit runs out: won (true) or game over (false).
    bool winOnTimeout = false;
    // The cannon fires by itself while the player aims.
    bool autoFire = false;
    // Seconds added to the pause after the section ends.
    float addPostDelay = 0;

    void Reflect(Reflector& r) override;
};

} // namespace sb
