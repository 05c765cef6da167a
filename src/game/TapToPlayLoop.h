#pragma once

#include "engine/scene/Component.h"
#include "src/core/CoreController.h"

#include <cstdint>

namespace sb {

// Stand-in for the menus and the app controller until they arrive: places the cannon, warms up the
// level, lets a tap start it, and after a won level or a game over warms up the next attempt.
class TapToPlayLoop : public Component {
    SB_OBJECT(TapToPlayLoop, Component)
public:
    Ref<CoreController> core;
    AssetRef<SceneObject> canonPrefab;
    std::int32_t startLevel = 0;
    // Seconds between the end of an attempt and the next warm-up.
    float restartDelay = 1.5f;
    // Negative: a fresh layout on every attempt; otherwise every attempt uses this seed.
    std::int32_t seed = -1;

    // Scripts and tests: every attempt from now on, the current one included, uses seed 0.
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
