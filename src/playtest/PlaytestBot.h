#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "src/toolkit/random/SeededRandom.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sb {

class CoreController;
class HitTarget;
class Scene;

// What a finger (or the fire-mode button) does before one frame.
struct BotAction {
    enum class Kind { POINTER_DOWN, POINTER_MOVE, POINTER_UP, FIRE_MODE };
    Kind kind = Kind::POINTER_DOWN;
    Vec2 position{0, 0};
};

const char* BotActionName(BotAction::Kind kind);
std::optional<BotAction::Kind> ParseBotAction(const std::string& name);

// How eagerly the bot plays. The defaults are a steady, careful player.
struct BotStyle {
    float shotIntervalMin = 0.55f; // seconds between taps
    float shotIntervalMax = 1.2f;
    float hurriedIntervalMin = 0.25f; // on the clock
    float hurriedIntervalMax = 0.45f;
    float aimJitter = 0.12f;     // world units around the aim point, like an unsteady thumb
    float fireModeChance = 0.8f; // when the meter is full, per decision
    float pickupChance = 0.35f;  // shoot at a pickup in the air rather than at a target
};

// A playtest bot that plays as a player does: it picks a live target, leads it when it moves, and
// taps where that point is seen, since a tap sends the ball through what the finger is on; it skips
// a target when what stands in the way would stop that shot. Every choice comes from its own seeded
// generator, so the same seed in the same run makes the same taps.
class PlaytestBot {
public:
    explicit PlaytestBot(std::uint32_t seed, BotStyle style = {});

    // Looks at the run before a frame and says what the finger does in it.
    std::vector<BotAction> Decide(Scene& scene, CoreController& core, double now);

    // Where a tap should go to hit `target` now, or none when it cannot be hit from here.
    std::optional<Vec2> AimAt(Scene& scene, CoreController& core, HitTarget& target, bool checkPath);

private:
    HitTarget* ChooseTarget(Scene& scene, CoreController& core, std::optional<Vec2>& aim);
    float Between(float a, float b);

    SeededRandom random_;
    BotStyle style_;
    bool fingerDown_ = false;
    double nextShotTime_ = 0;
    InstanceId section_{}; // the section being played, to notice a new one
};

} // namespace sb
