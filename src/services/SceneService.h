#pragma once

#include "engine/scene/Scene.h"

namespace sb {

// An outside service (analytics, the social platform...) handed by the game's assembly to one scene:
// the components of that scene find it through their own scene rather than a process-wide slot, so
// two games in one process (tests, simulations one after the other) never see each other's.
template <class T>
class SceneService final : public SceneSystem {
public:
    explicit SceneService(Scene&) {}

    // The scene's service; null when none was handed to it (the service's calls are then skipped).
    static T* Of(const Scene* scene) {
        const SceneService* slot = scene ? scene->FindSystem<SceneService>() : nullptr;
        return slot ? slot->service_ : nullptr;
    }
    // Before the scene loads, so that its components find the service from their Awake on. The
    // service must outlive the scene, or be taken back with null first.
    static void Provide(Scene& scene, T* service) { scene.System<SceneService>().service_ = service; }

private:
    T* service_ = nullptr;
};

} // namespace sb
