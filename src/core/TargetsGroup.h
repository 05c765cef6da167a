#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "src/core/CoreDef.h"

#include <vector>

namespace sb {

class HitTarget;

// A group of targets inside a section. It rises into place from below when the section appears, and
// has ended when all its targets are dead.
class TargetsGroup : public Component {
    SB_OBJECT(TargetsGroup, Component)
public:
    // Seconds of the rise; the core tuning replaces it at set-up.
    float entryDuration = 0.5f;

    // How far below its place a group starts its rise.
    static constexpr float kEntryDepth = 20.0f;

    void Reflect(Reflector& r) override;

    void Setup(const CoreDef* coreDef);
    void Warmup() {}
    void Activate();
    bool IsEnded() const;

    const std::vector<Ref<HitTarget>>& Targets() const { return targets_; }
    Vec3 StartPos() const { return startPos_; }
    Vec3 TargetPos() const { return targetPos_; }
    float InitTime() const { return initTime_; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Ref<HitTarget>> targets_;
    Vec3 startPos_{0, 0, 0};
    Vec3 targetPos_{0, 0, 0};
    float initTime_ = -1;
};

} // namespace sb
