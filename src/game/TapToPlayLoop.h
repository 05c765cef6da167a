#pragma once

#include "engine/scene/Component.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"

#include <cstdint>

namespace sb {

// Stand-in for the menus until they arrive: a tap on the warm-up starts the level, and after a won
// level or a game over the next attempt is warmed up after a short pause. With an app controller it
// goes through it (which keeps the career); without one it places the cannon and drives the core
// controller itself.
class TapToPlayLoop : public Component {
    SB_OBJECT(TapToPlayLoop, Component)
public:
    Ref<CoreController> core;
    Ref<AppController> app;
    // The cannon placed when nobody else has placed one.
    AssetRef<SceneObject> canonPrefab;
    // Shown while the level waits for its tap.
    Ref<SceneObject> hint;
    std::int32_t startLevel = 0;
    // Seconds between the end of an attempt and the next warm-up.
    float restartDelay = 1.5f;
    // Negative: a fresh layout on every attempt; otherwise every attempt uses this seed.
    std::int32_t seed = -1;

    // Scripts and tests: the level being warmed up is prepared again with seed 0, and so is every
    // attempt this loop prepares itself.
    void FixSeeds();
    std::int32_t Level() const { return level; }

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    void WarmupLevel();

    std::int32_t level = 0;
    double endedAt = -1;
};

} // namespace sb
