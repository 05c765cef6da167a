/*
 * Holds the targets under its object and slides the group up to its place. Start takes the placed
 * position as the goal and drops the group below it; Update interpolates between the two, then
 * sets initTime_ to -1, which makes later updates return at once.
 */
#include "src/core/TargetsGroup.h"

#include "src/core/HitTarget.h"

namespace sb {

void TargetsGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("entryDuration", entryDuration);
    r.State("startPos", startPos_);
    r.State("targetPos", targetPos_);
    r.State("initTime", initTime_);
}

void TargetsGroup::Setup(const CoreDef* coreDef) {
    if (coreDef)
        entryDuration = coreDef->groupEntryDuration;
    targets_.clear();
    for (HitTarget* target : Owner().GetComponentsInChildren<HitTarget>()) {
        targets_.emplace_back(target);
        target->Setup(coreDef);
    }
}

void TargetsGroup::Activate() {
    for (const Ref<HitTarget>& ref : targets_)
        if (HitTarget* t = ref.Get())
            t->Activate();
}

bool TargetsGroup::IsEnded() const {
    // A target destroyed after its death reads as none: it counts as dead.
    for (const Ref<HitTarget>& ref : targets_)
        if (const HitTarget* t = ref.Get(); t && !t->Dead())
            return false;
    // A group without targets counts as ended.
    return true;
}

void TargetsGroup::Start() {
    targetPos_ = Owner().Position();
    startPos_ = targetPos_ - Vec3(0, kEntryDepth, 0);
    initTime_ = static_cast<float>(Time().Time());
    Owner().SetPosition(startPos_);
}

void TargetsGroup::Update() {
    if (initTime_ < 0)
        return;
    const float t = static_cast<float>(Time().Time()) - initTime_;
    if (t < entryDuration) {
        // With a duration of 0.5, 0.1 seconds in gives 0.2, so the group is still 16 of its 20
        // units below. A zero duration never reaches this division.
        Owner().SetPosition(glm::mix(startPos_, targetPos_, math::Clamp01(t / entryDuration)));
    } else {
        Owner().SetPosition(targetPos_);
        initTime_ = -1;
    }
}

} // namespace sb
