/*
 * Passes a component's requests on to the scene that holds its owner: the clock, the frame lists
 * and the routines. SetEnabled sets live_ before it calls a hook, so a hook that toggles the
 * component again works from the new state. Without a scene, Time() reads a default clock and
 * stopping routines does nothing.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sb {

Component::~Component() = default;

Scene* Component::GetScene() const {
    return owner_ ? owner_->GetScene() : nullptr;
}

const GameTime& Component::Time() const {
    static const GameTime none;
    Scene* scene = GetScene();
    return scene ? scene->Time() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Only the flag changes while the component cannot be live; Scene::BringToLife reads it when
    // the object becomes active.
    if (!awoken_ || !owner_ || !owner_->ActiveInHierarchy() || pendingDestroy_)
        return;
    Scene* scene = GetScene();
    if (enabled && !live_) {
        live_ = true;
        OnEnable();
        // OnEnable may have disabled the component again, and it must not be listed then.
        if (live_ && scene)
            scene->JoinFrameLists(*this);
    } else if (!enabled && live_) {
        live_ = false;
        if (scene)
            scene->LeaveFrameLists(*this);
        OnDisable();
    }
}

void Component::Update() {
    // The scene also remembers the phase as idle, so enabling the component again does not list
    // it.
    if (Scene* scene = GetScene())
        scene->DropFromFrameList(*this, FramePhase::UPDATE);
}

void Component::LateUpdate() {
    if (Scene* scene = GetScene())
        scene->DropFromFrameList(*this, FramePhase::LATE_UPDATE);
}

void Component::FixedUpdate() {
    if (Scene* scene = GetScene())
        scene->DropFromFrameList(*this, FramePhase::FIXED_UPDATE);
}

RoutineId Component::StartRoutine(Routine routine) {
    Scene* scene = GetScene();
    if (!IsAlive()) {
        // It would outlive its owner.
        Log::Error("Routine couldn't be started because the component " + GetType().name + " on " +
                       (owner_ ? owner_->Name() : Name()) + " is being destroyed",
                   owner_);
        return 0;
    }
    // GetScene() is null without an owner, so owner_ is set where this condition dereferences it.
    if (!scene || !owner_->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object " + (owner_ ? owner_->Name() : Name()) +
                       " is inactive",
                   owner_);
        return 0;
    }
    return scene->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (Scene* scene = GetScene())
        scene->Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (Scene* scene = GetScene())
        scene->Routines().StopAll(this);
}

void Component::Reflect(Reflector& r) {
    r.Field("enabled", enabled_);
}

} // namespace sb
