#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "src/toolkit/random/SeededRandom.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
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

// Where a finger presses the fire-mode button: the centre of the shown button's rectangle, in the
// input's pixels; nothing while no button is shown.
std::optional<Vec2> FireModeButtonCentre(Scene& scene);

// How eagerly the bot plays. The defaults are a steady, careful player.
struct BotStyle {
    float shotIntervalMin = 0.55f; // seconds between taps
    float shotIntervalMax = 1.2f;
    float hurriedIntervalMin = 0.25f; // on the clock
    float hurriedIntervalMax = 0.45f;
    // How far a tap lands from where the player meant, in world units at the target (the spread
    // of a normal thumb on a phone), and how wrong the player judges a moving target's speed.
    float aimError = 0.5f;
    float leadError = 0.25f; // a fraction of the speed
    // What the player acts on is what was on screen this long ago.
    float reaction = 0.25f;      // seconds
    float fireModeChance = 0.8f; // when the meter is full, per decision
    float pickupChance = 0.35f;  // shoot at a pickup in the air rather than at a target

    // A player who never misses and sees at once: proves a section can be won at all.
    static BotStyle Expert() {
        BotStyle s;
        s.aimError = 0;
        s.leadError = 0;
        s.reaction = 0;
        return s;
    }
};

// A playtest bot that plays as a player does: it knows only where the targets were on screen a
// moment ago, judges their motion from what it saw over the last frames, picks a live target, leads
// it when it moves, and taps where that point is seen (a tap sends the ball through what the finger
// is on), off by a thumb's spread; it skips a target when what stands in the way would stop that shot,
// and waits for a target hidden behind a wall or a deck to come into view rather than lob at it. Every
// choice comes from its own seeded generator, so the same seed in the same run makes the same taps.
class PlaytestBot {
public:
    explicit PlaytestBot(std::uint32_t seed, BotStyle style = {});

    // Looks at the run before a frame and says what the finger does in it.
    std::vector<BotAction> Decide(Scene& scene, CoreController& core, double now);

    // Where a tap should go to hit `target` now, or none when it cannot be hit from here.
    // With `remembered`, a target hidden now is aimed at where it was last seen.
    std::optional<Vec2> AimAt(Scene& scene, CoreController& core, HitTarget& target, bool checkPath,
                              bool remembered = false);

private:
    // Where a target was seen on screen (x, y in pixels, z the distance from the camera).
    struct Sighting {
        double time = 0;
        Vec3 screen{0};
        bool inSight = true; // false while a wall or a deck stands between the camera and it
    };
    struct Seen {
        Vec3 position{0};
        Vec3 velocity{0};
    };
    void Observe(Scene& scene, double now);
    std::optional<Seen> Perceive(Scene& scene, const HitTarget& target, bool remembered) const;
    HitTarget* ChooseTarget(Scene& scene, CoreController& core, std::optional<Vec2>& aim);
    float Between(float a, float b);
    float Normal();

    SeededRandom random_;
    BotStyle style_;
    bool fingerDown_ = false;
    double nextShotTime_ = 0;
    InstanceId section_{}; // the section being played, to notice a new one
    double now_ = 0;
    // What the bot knows of each target seen in the last look; kept from look to look so a look
    // allocates nothing once the targets are known.
    struct Track {
        std::deque<Sighting> seen;
        std::optional<Vec3> remembered; // where it was last in sight, on screen
        std::uint64_t look = 0;         // the last look that saw it
    };
    std::unordered_map<InstanceId, Track> tracks_;
    std::uint64_t look_ = 0;
    // What may be shot at this look: the targets first, then the pickups in the air.
    std::vector<HitTarget*> inView_;
    std::size_t targetsInView_ = 0;
    std::optional<double> nothingInViewSince_;
    std::optional<double> noClearShotSince_;
    std::unordered_map<InstanceId, double> streamedAt_; // when automatic fire was last steered at each
};

} // namespace sb
