#pragma once

#include "engine/scene/Component.h"
#include "src/core/Boss.h"
#include "src/core/CoreDef.h"
#include "src/core/TargetsGroup.h"

#include <cstdint>
#include <vector>

namespace sb {

// The root component of a section template: the rules of one screen of targets, its groups and its
// boss. The core controller prepares it, activates it and polls it until it has ended.
class Section : public Component {
    SB_OBJECT(Section, Component)
public:
    // Balls given for the section; negative means unlimited.
    std::int32_t ballCount = 0;
    // Time limit in seconds from the first ball; 0 or less means none.
    float durationMax = -1;
    // When the time limit runs out: won (true) or game over (false). A section that wins on time-out
    // is also won when its balls run out: it cannot be lost.
    bool winOnTimeout = false;
    // The cannon fires by itself while the player aims.
    bool autoFire = false;
    // Seconds added to the pause after the section ends.
    float addPostDelay = 0;

    void Reflect(Reflector& r) override;

    // Right after the section's copy is created: gathers and sets up the groups, finds the boss.
    void Setup(const CoreDef* coreDef);
    void Warmup();
    // The section goes live: platforms start, then the targets turn dynamic.
    void Activate();
    // Every group's targets are dead, or the boss has no life left.
    bool IsEnded() const;
    void End();
    // Debugging: restart play on this section, from the template it was made from.
    void Test();

    const std::vector<Ref<TargetsGroup>>& TargetsGroups() const { return targetsGroup_; }
    Boss* GetBoss() const { return boss_.Get(); }

protected:
    void Awake() override;

private:
    std::vector<Ref<TargetsGroup>> targetsGroup_;
    Ref<Boss> boss_;
};

} // namespace sb
