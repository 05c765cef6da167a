/*
 * Passes each phase of a section on to the components below its object. Setup has to come first:
 * Warmup, Activate, IsEnded and End work from the group and boss references it stores, and skip
 * those that no longer resolve. Platforms are not stored but looked up when the section is
 * activated.
 */
#include "src/core/Section.h"

#include "engine/scene/Scene.h"
#include "src/core/Boss.h"
#include "src/core/CoreController.h"
#include "src/core/MovingPlatform.h"
#include "src/core/TargetsGroup.h"

namespace sb {

void Section::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ballCount", ballCount);
    r.Field("durationMax", durationMax);
    r.Field("winOnTimeout", winOnTimeout);
    r.Field("autoFire", autoFire);
    r.Field("addPostDelay", addPostDelay);
}

void Section::Awake() {
    boss_.Reset();
}

void Section::Setup(const CoreDef* coreDef) {
    // Cleared first, so a second set-up replaces the list instead of holding each group twice.
    targetsGroup_.clear();
    for (TargetsGroup* group : Owner().GetComponentsInChildren<TargetsGroup>(true)) {
        targetsGroup_.emplace_back(group);
        group->Setup(coreDef);
    }
    boss_ = Ref<Boss>(Owner().GetComponentInChildren<Boss>());
    if (Boss* boss = boss_.Get())
        boss->Setup();
}

void Section::Warmup() {
    for (const Ref<TargetsGroup>& group : targetsGroup_)
        if (TargetsGroup* g = group.Get())
            g->Warmup();
}

void Section::Activate() {
    for (MovingPlatform* platform : Owner().GetComponentsInChildren<MovingPlatform>(true))
        platform->Activate();
    for (const Ref<TargetsGroup>& group : targetsGroup_)
        if (TargetsGroup* g = group.Get())
            g->Activate();
}

// A boss decides alone: at 0 life the section has ended even if a group still has live targets,
// and at 1 it has not even if all are dead. Without a boss, one unfinished group keeps it going,
// and a section with no groups counts as ended at once.
bool Section::IsEnded() const {
    if (const Boss* boss = boss_.Get())
        return boss->CurrentLife() <= 0;
    for (const Ref<TargetsGroup>& group : targetsGroup_)
        if (const TargetsGroup* g = group.Get(); g && !g->IsEnded())
            return false;
    return true;
}

void Section::End() {
    if (Boss* boss = boss_.Get())
        boss->Kill();
}

void Section::Test() {
    Scene* scene = GetScene();
    CoreController* core = scene ? scene->FindComponent<CoreController>() : nullptr;
    if (!core) {
        Log::Warning("Section " + Owner().Name() + " cannot be tested without a core controller", this);
        return;
    }
    // A live section is a copy: the controller knows the template of the current one.
    if (core->CurrentSection() != this || !core->CurrentSectionPrefab()) {
        Log::Warning("Section " + Owner().Name() + " is not the current section and cannot be tested", this);
        return;
    }
    core->TestSection(AssetRef<SceneObject>(core->CurrentSectionPrefab()));
}

} // namespace sb
