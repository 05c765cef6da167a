#include "src/playtest/PlaytestBot.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "engine/ui/RectTransform.h"
#include "src/core/Bomb.h"
#include "src/core/BombBallPickup.h"
#include "src/core/Boss.h"
#include "src/core/CoreController.h"
#include "src/core/FireModeButton.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/ThrownObject.h"
#include "src/playtest/Ballistics.h"
#include "src/toolkit/utils/UIUtils.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <span>

namespace sb {

// These names are what the input log stores, so changing one breaks the reading of existing
// records.
const char* BotActionName(BotAction::Kind kind) {
    switch (kind) {
    case BotAction::Kind::POINTER_DOWN:
        return "pointer_down";
    case BotAction::Kind::POINTER_MOVE:
        return "pointer_move";
    case BotAction::Kind::POINTER_UP:
        return "pointer_up";
    case BotAction::Kind::FIRE_MODE:
        return "fire_mode";
    }
    return "";
}

// Compares against BotActionName, which keeps the spelling in one place. A new kind has to be
// added to this list as well, or its records can be written but not read.
std::optional<BotAction::Kind> ParseBotAction(const std::string& name) {
    for (BotAction::Kind k : {BotAction::Kind::POINTER_DOWN, BotAction::Kind::POINTER_MOVE,
                              BotAction::Kind::POINTER_UP, BotAction::Kind::FIRE_MODE})
        if (name == BotActionName(k))
            return k;
    return std::nullopt;
}

PlaytestBot::PlaytestBot(std::uint32_t seed, BotStyle style) : random_(seed), style_(style) {}

float PlaytestBot::Between(float a, float b) {
    return a + (b - a) * static_cast<float>(random_.NextDouble());
}

float PlaytestBot::Normal() {
    // Box-Muller; 1 - u keeps the logarithm away from zero.
    const double u = 1.0 - random_.NextDouble(), v = random_.NextDouble();
    return static_cast<float>(std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v));
}

namespace {
// Accepts null, so callers can pass a reference's target without testing it first.
bool Alive(const HitTarget* t) {
    return t && !t->Dead() && t->Owner().ActiveInHierarchy();
}

// Half the target's height: solid blocks are pushed over from above their middle.
float HalfHeight(const HitTarget& t) {
    return 0.5f * t.Owner().LossyScale().y;
}
// Everything the bot may shoot at in the section now: the boss's heads, or the targets, into
// `out`; then the pickups in the air after them. Returns how many are targets.
std::size_t Visible(CoreController& core, std::vector<HitTarget*>& out) {
    out.clear();
    Section* section = core.CurrentSection();
    if (!section)
        return 0;
    if (Boss* boss = section->GetBoss()) {
        for (const Ref<HitTarget>& head : boss->SubTargets())
            if (Alive(head.Get()) && head->RemainingHitCount() > 0)
                out.push_back(head.Get());
    } else {
        for (const Ref<TargetsGroup>& group : section->TargetsGroups())
            if (group)
                for (const Ref<HitTarget>& t : group->Targets())
                    if (Alive(t.Get()))
                        out.push_back(t.Get());
    }
    const std::size_t targets = out.size();
    if (SceneObject* cont = core.instanceCont.Get())
        for (BombBallPickup* p : cont->GetComponentsInChildren<BombBallPickup>())
            if (Alive(p))
                out.push_back(p);
    return targets;
}

// Whether the camera sees some of the target: the line of sight to one of a few points over its
// front and its top is not cut by a wall, a deck or anything else that is not a target (glass and
// crates in a heap still show through the gaps). What it cannot see, a player does not shoot at.
bool InSight(Scene& scene, const Camera& cam, const HitTarget& t) {
    const Vec3 eye = cam.Owner().Position();
    const Vec3 middle = t.Owner().Position();
    const Vec3 half = 0.4f * t.Owner().LossyScale();
    for (float y : {0.0f, 1.0f, -1.0f})
        for (float x : {0.0f, -1.0f, 1.0f}) {
            const Vec3 point = middle + Vec3(x * half.x, y * half.y, 0);
            const Vec3 toPoint = point - eye;
            const float length = glm::length(toPoint);
            if (length < 1e-4f)
                return true;
            // Balls in flight and the targets themselves (and their parts) do not hide it.
            const bool cut = Physics::RaycastAny(
                scene, eye, toPoint / length, length,
                [](const SceneObject& object) {
                    return !object.GetComponent<ThrownObject>() && !object.GetComponentInParent<HitTarget>();
                },
                QueryTriggers::IGNORE);
            if (!cut)
                return true;
        }
    return false;
}

// How long a player waits for a hidden target to show before trying where it was last seen.
constexpr double HiddenPatience = 2.5;
// How long one waits for a clear shot before lobbing at a target something stands in front of.
constexpr double BlockedPatience = 1.0;
// How long the balls sent at a target under automatic fire are left to reach it.
constexpr double StreamCover = 0.4;
// How far back the bot keeps what it saw, past its reaction: enough to judge a speed.
constexpr double MotionWindow = 0.3;
// The shortest look over which a speed is judged.
constexpr double MotionSpan = 0.08;
} // namespace

void PlaytestBot::Observe(Scene& scene, double now) {
    now_ = now;
    Camera* cam = Camera::Main(scene);
    if (!cam)
        return;
    ++look_;
    for (HitTarget* t : inView_) {
        const Vec3 screen = cam->WorldToScreenPoint(t->Owner().Position());
        if (screen.z <= 0)
            continue; // behind the camera: not seen
        Track& track = tracks_[t->GetInstanceID()];
        if (track.look + 1 < look_) // not seen in the last look: what was known of it is gone
            track = Track{};
        track.look = look_;
        std::deque<Sighting>& seen = track.seen;
        seen.push_back({now, screen, InSight(scene, *cam, *t)});
        if (seen.back().inSight)
            track.remembered = screen;
        while (seen.size() > 2 && seen[1].time < now - style_.reaction - MotionWindow)
            seen.pop_front();
    }
    std::erase_if(tracks_, [this](const auto& entry) { return entry.second.look != look_; });
}

std::optional<PlaytestBot::Seen> PlaytestBot::Perceive(Scene& scene, const HitTarget& target,
                                                       bool remembered) const {
    Camera* cam = Camera::Main(scene);
    const auto found = tracks_.find(target.GetInstanceID());
    if (!cam || found == tracks_.end())
        return std::nullopt;
    const std::deque<Sighting>& seen = found->second.seen;
    // The latest look the player has had time to act on; none while the target is too new.
    const double by = now_ - style_.reaction + 1e-6;
    auto latest = seen.rend();
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
        if (it->time <= by) {
            latest = it;
            break;
        }
    // Hidden from view then: the player waits for it to show, or at last tries where it was seen.
    if (latest == seen.rend())
        return std::nullopt;
    if (!latest->inSight) {
        const std::optional<Vec3>& where = found->second.remembered;
        if (!remembered || !where)
            return std::nullopt;
        return Seen{cam->ScreenToWorldPoint(*where), Vec3(0)};
    }
    Seen out;
    out.position = cam->ScreenToWorldPoint(latest->screen);
    for (auto it = latest; it != seen.rend() && it->inSight; ++it)
        if (latest->time - it->time >= MotionSpan) {
            const Vec3 before = cam->ScreenToWorldPoint(it->screen);
            out.velocity = (out.position - before) / static_cast<float>(latest->time - it->time);
            break;
        }
    return out;
}

std::optional<Vec2> PlaytestBot::AimAt(Scene& scene, CoreController& core, HitTarget& target, bool checkPath,
                                       bool remembered) {
    Camera* cam = Camera::Main(scene);
    SceneObject* origin = core.GetThrowOrigin();
    if (!cam || !origin || !core.coreDef)
        return std::nullopt;
    const float speed = core.coreDef->throwSpeed;
    const Vec3 gravity = Physics::Gravity(scene);
    const Vec3 from = origin->Position();
    const std::optional<Seen> seen = Perceive(scene, target, remembered);
    if (!seen)
        return std::nullopt;
    Vec3 point = seen->position;
    // Where the old shots, which fell a little short of their aim, used to strike solids; shots now
    // arrive where they are aimed.
    if (!target.breakable)
        point.y += 0.3f * HalfHeight(target);
    // A thumb's spread across the screen, as much up and down as sideways. One draw a statement:
    // the order of a call's arguments is the compiler's choice.
    if (style_.aimError > 0) {
        const float spreadY = Normal();
        const float spreadX = Normal();
        point += Vec3(spreadX, spreadY, 0) * (style_.aimError / std::sqrt(2.0f));
    }
    // Lead a moving target by the speed it seemed to have, over the flight, twice to settle the
    // flight time.
    Vec3 velocity = seen->velocity;
    if (style_.leadError > 0 && glm::length(velocity) > 1e-3f)
        velocity *= std::max(0.0f, 1 + style_.leadError * Normal());
    Vec3 aimPoint = point;
    for (int i = 0; i < 2; ++i)
        aimPoint = point + velocity * LaunchThrough(from, aimPoint, speed, gravity).flightTime;
    // The ball goes through what the finger is on. Start where the point is seen; when something
    // stands in front of it (a wall the ball flies through, a target that hides another), move the
    // tap until the flight through what the finger is on, carried on, meets the point.
    const Vec3 goal = cam->WorldToScreenPoint(aimPoint);
    if (goal.z <= 0)
        return std::nullopt;
    Vec2 tap{goal.x, goal.y};
    Launch launch;
    float toGoal = 0;
    for (int i = 0; i < 6; ++i) {
        const Ray ray = cam->ScreenPointToRay(tap);
        launch = LaunchThrough(from, core.TouchedPoint(ray.origin, ray.direction), speed, gravity);
        const float ahead = launch.direction.z * speed;
        if (ahead <= 1e-3f)
            return std::nullopt;
        toGoal = (aimPoint.z - from.z) / ahead;
        const Vec3 seen =
            cam->WorldToScreenPoint(PointOnFlight(from, launch.direction * speed, gravity, toGoal));
        const Vec2 miss{goal.x - seen.x, goal.y - seen.y};
        if (seen.z <= 0 || glm::length(miss) < 0.5f)
            break;
        tap += miss;
    }
    if (tap.x < 0 || tap.y < 0 || tap.x > static_cast<float>(Screen::Width()) ||
        tap.y > static_cast<float>(Screen::Height()) || UIUtils::IsInputBlocked(tap))
        return std::nullopt;
    // Followed at least as deep as the point, when the touched point lies short of it.
    if (checkPath && !FlightReaches(scene, from, launch.direction * speed, gravity,
                                    std::max(launch.flightTime, toGoal), target.Owner()))
        return std::nullopt;
    return tap;
}

HitTarget* PlaytestBot::ChooseTarget(Scene& scene, CoreController& core, std::optional<Vec2>& aim) {
    Section* section = core.CurrentSection();
    if (!section)
        return nullptr;
    const std::span<HitTarget* const> targets(inView_.data(), targetsInView_);
    // A pickup is worth a ball only when there are balls to spare.
    const bool spare =
        section->ballCount < 0 || core.RemainingBallCount() > static_cast<std::int32_t>(targets.size()) + 2;
    std::vector<HitTarget*> candidates;
    if (spare && random_.NextDouble() < style_.pickupChance)
        for (HitTarget* p : inView_)
            if (dynamic_cast<BombBallPickup*>(p))
                candidates.push_back(p);
    candidates.insert(candidates.end(), targets.begin(), targets.end());
    if (candidates.empty())
        return nullptr;
    // Bombs first (a chain clears the most), then the nearest; a little chance shuffles the order
    // the way a player's eye wanders.
    const Vec3 eye = core.GetThrowOrigin() ? core.GetThrowOrigin()->Position() : Vec3(0);
    std::vector<std::pair<float, HitTarget*>> ranked;
    for (HitTarget* t : candidates) {
        float score = glm::length(t->Owner().Position() - eye);
        if (dynamic_cast<BombBallPickup*>(t))
            score -= 100;
        else if (dynamic_cast<Bomb*>(t))
            score -= 6;
        // Under automatic fire the stream already on its way to a target will do: sweep on.
        if (section->autoFire)
            if (auto on = streamedAt_.find(t->GetInstanceID());
                on != streamedAt_.end() && now_ - on->second < StreamCover)
                score += 10;
        score += Between(0, 4);
        ranked.emplace_back(score, t);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [score, t] : ranked) {
        aim = AimAt(scene, core, *t, true);
        if (aim) {
            nothingInViewSince_.reset();
            noClearShotSince_.reset();
            return t;
        }
    }
    // No clear shot: wait a moment for one (a target may move into the open); then lob at the
    // nearest one in view anyway, something may give.
    if (!noClearShotSince_)
        noClearShotSince_ = now_;
    // On the clock there is no time to wait.
    if (section->durationMax <= 0 && now_ - *noClearShotSince_ < BlockedPatience)
        return nullptr;
    for (const auto& [score, t] : ranked) {
        aim = AimAt(scene, core, *t, false);
        if (aim) {
            nothingInViewSince_.reset();
            noClearShotSince_.reset();
            return t;
        }
    }
    // All hidden: wait for one to show; after a long wait, try where one was last seen.
    if (!nothingInViewSince_)
        nothingInViewSince_ = now_;
    if (now_ - *nothingInViewSince_ < HiddenPatience)
        return nullptr;
    for (const auto& [score, t] : ranked) {
        aim = AimAt(scene, core, *t, false, true);
        if (aim) {
            nothingInViewSince_.reset();
            noClearShotSince_.reset();
            return t;
        }
    }
    return nullptr;
}

std::optional<Vec2> FireModeButtonCentre(Scene& scene) {
    for (FireModeButton* button : scene.FindComponents<FireModeButton>()) {
        auto* rect = button->Owner().GetComponent<RectTransform>();
        if (!rect)
            continue;
        const auto corners = rect->WorldCorners();
        return Vec2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    return std::nullopt;
}

std::vector<BotAction> PlaytestBot::Decide(Scene& scene, CoreController& core, double now) {
    std::vector<BotAction> actions;
    Section* section = core.CurrentSection();
    // Nothing moves while the bot looks and aims (what it does comes after): the world takes in
    // the frame's moves once for all its rays.
    std::optional<Physics::QueryBatch> batch;
    if (core.CurrentState() == GameState::STARTED && section) {
        batch.emplace(scene);
        targetsInView_ = Visible(core, inView_);
        Observe(scene, now);
    }
    if (core.CurrentState() != GameState::STARTED || !section) {
        if (fingerDown_) {
            actions.push_back({BotAction::Kind::POINTER_UP, {0, 0}});
            fingerDown_ = false;
        }
        return actions;
    }
    if (section->GetInstanceID() != section_) {
        section_ = section->GetInstanceID();
        nothingInViewSince_.reset();
        noClearShotSince_.reset();
        streamedAt_.clear();
        // A look at the new screen before the first shot.
        nextShotTime_ = now + style_.reaction + Between(0.2f, 0.5f);
    }
    const bool hurried = section->durationMax > 0 || section->autoFire;
    if (section->autoFire) {
        // The cannon fires by itself while the finger is held: hold it and steer.
        std::optional<Vec2> aim;
        HitTarget* chosen = now >= nextShotTime_ ? ChooseTarget(scene, core, aim) : nullptr;
        if (chosen && aim) {
            streamedAt_[chosen->GetInstanceID()] = now;
            actions.push_back(
                {fingerDown_ ? BotAction::Kind::POINTER_MOVE : BotAction::Kind::POINTER_DOWN, *aim});
            fingerDown_ = true;
            nextShotTime_ = now + Between(0.08f, 0.2f);
        }
        return actions;
    }
    if (fingerDown_) {
        actions.push_back({BotAction::Kind::POINTER_UP, {0, 0}});
        fingerDown_ = false;
        return actions;
    }
    // A loaded machine gun waits for a tap too; once it runs it empties itself, so no tap then.
    const bool machineGunRunning = core.MachineGunBallCount() > 0 && core.NextMachineGunBallTime() > now;
    if (now < nextShotTime_ || machineGunRunning)
        return actions;
    // The fire-mode button takes this look's finger: the aimed shot waits for the next one.
    if (core.FireModeReady() && !core.OnFire() && FireModeButtonCentre(scene) &&
        random_.NextDouble() < style_.fireModeChance) {
        actions.push_back({BotAction::Kind::FIRE_MODE, {0, 0}});
        fingerDown_ = true;
        return actions;
    }
    std::optional<Vec2> aim;
    if (!ChooseTarget(scene, core, aim) || !aim) {
        // Nothing in view to shoot at: keep watching for one to show.
        nextShotTime_ = now + Between(0.05f, 0.15f);
        return actions;
    }
    actions.push_back({BotAction::Kind::POINTER_DOWN, *aim});
    fingerDown_ = true;
    nextShotTime_ = now + (hurried ? Between(style_.hurriedIntervalMin, style_.hurriedIntervalMax)
                                   : Between(style_.shotIntervalMin, style_.shotIntervalMax));
    return actions;
}

} // namespace sb
