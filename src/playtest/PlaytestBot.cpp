#include "src/playtest/PlaytestBot.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "src/core/Bomb.h"
#include "src/core/BombBallPickup.h"
#include "src/core/Boss.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/playtest/Ballistics.h"
#include "src/toolkit/utils/UIUtils.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace sb {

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

namespace {
bool Alive(const HitTarget* t) {
    return t && !t->Dead() && t->Owner().ActiveInHierarchy();
}

// Half the target's height: solid blocks are pushed over from above their middle.
float HalfHeight(const HitTarget& t) {
    return 0.5f * t.Owner().LossyScale().y;
}
} // namespace

std::optional<Vec2> PlaytestBot::AimAt(Scene& scene, CoreController& core, HitTarget& target,
                                       bool checkPath) {
    Camera* cam = Camera::Main(scene);
    SceneObject* origin = core.GetThrowOrigin();
    if (!cam || !origin || !core.coreDef)
        return std::nullopt;
    const float speed = core.coreDef->throwSpeed;
    const Vec3 gravity = Physics::Gravity(scene);
    const Vec3 from = origin->Position();
    Vec3 point = target.Owner().Position();
    if (!target.breakable)
        point.y += 0.4f * HalfHeight(target);
    // One draw a statement: the order of a call's arguments is the compiler's choice. The vertical
    // draw comes first, as the desktop build has always made it, so recorded runs still replay.
    const float jitterY = Between(-1, 1);
    const float jitterX = Between(-1, 1);
    point += Vec3(jitterX, jitterY, 0) * style_.aimJitter;
    // Lead a moving target by its speed over the flight, twice to settle the flight time.
    const RigidBody* body = target.body.Get();
    const Vec3 velocity = body && !body->IsKinematic() ? body->Velocity() : Vec3(0);
    std::optional<Launch> launch;
    for (bool high : {false, true}) {
        Vec3 aimPoint = point;
        launch = SolveLaunch(from, aimPoint, speed, gravity, high);
        for (int i = 0; i < 2 && launch; ++i) {
            aimPoint = point + velocity * launch->flightTime;
            launch = SolveLaunch(from, aimPoint, speed, gravity, high);
        }
        if (!launch)
            return std::nullopt;
        if (!checkPath || FlightReaches(scene, from, launch->direction * speed, gravity, launch->flightTime,
                                        target.Owner()))
            break;
        launch.reset();
    }
    if (!launch)
        return std::nullopt;
    // The cannon tilts every shot by ballDeltaRot: undo it to find the camera ray to tap along.
    const Vec3 ray = glm::inverse(math::FromEuler(core.coreDef->ballDeltaRot)) * launch->direction;
    const Vec3 screen = cam->WorldToScreenPoint(cam->Owner().Position() + ray * 10.0f);
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(Screen::Width()) ||
        screen.y > static_cast<float>(Screen::Height()))
        return std::nullopt;
    const Vec2 tap{screen.x, screen.y};
    if (UIUtils::IsInputBlocked(tap))
        return std::nullopt;
    return tap;
}

HitTarget* PlaytestBot::ChooseTarget(Scene& scene, CoreController& core, std::optional<Vec2>& aim) {
    Section* section = core.CurrentSection();
    if (!section)
        return nullptr;
    std::vector<HitTarget*> candidates;
    if (Boss* boss = section->GetBoss()) {
        for (const Ref<HitTarget>& head : boss->SubTargets())
            if (Alive(head.Get()) && head->RemainingHitCount() > 0)
                candidates.push_back(head.Get());
    } else {
        for (const Ref<TargetsGroup>& group : section->TargetsGroups())
            if (group)
                for (const Ref<HitTarget>& t : group->Targets())
                    if (Alive(t.Get()))
                        candidates.push_back(t.Get());
    }
    // A pickup is worth a ball only when there are balls to spare.
    const bool spare = section->ballCount < 0 ||
                       core.RemainingBallCount() > static_cast<std::int32_t>(candidates.size()) + 2;
    if (spare && random_.NextDouble() < style_.pickupChance)
        if (SceneObject* cont = core.instanceCont.Get())
            for (BombBallPickup* p : cont->GetComponentsInChildren<BombBallPickup>())
                if (Alive(p))
                    candidates.insert(candidates.begin(), p);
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
        score += Between(0, 4);
        ranked.emplace_back(score, t);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [score, t] : ranked) {
        aim = AimAt(scene, core, *t, true);
        if (aim)
            return t;
    }
    // Nothing in the open: lob at the nearest anyway, something may give.
    for (const auto& [score, t] : ranked) {
        aim = AimAt(scene, core, *t, false);
        if (aim)
            return t;
    }
    return nullptr;
}

std::vector<BotAction> PlaytestBot::Decide(Scene& scene, CoreController& core, double now) {
    std::vector<BotAction> actions;
    Section* section = core.CurrentSection();
    if (core.CurrentState() != GameState::STARTED || !section) {
        if (fingerDown_) {
            actions.push_back({BotAction::Kind::POINTER_UP, {0, 0}});
            fingerDown_ = false;
        }
        return actions;
    }
    if (section->GetInstanceID() != section_) {
        section_ = section->GetInstanceID();
        // A look at the new screen before the first shot.
        nextShotTime_ = now + Between(0.2f, 0.5f);
    }
    const bool hurried = section->durationMax > 0 || section->autoFire;
    if (section->autoFire) {
        // The cannon fires by itself while the finger is held: hold it and steer.
        std::optional<Vec2> aim;
        if (now >= nextShotTime_ && ChooseTarget(scene, core, aim) && aim) {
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
    if (core.FireModeReady() && !core.OnFire() && random_.NextDouble() < style_.fireModeChance)
        actions.push_back({BotAction::Kind::FIRE_MODE, {0, 0}});
    std::optional<Vec2> aim;
    if (ChooseTarget(scene, core, aim) && aim) {
        actions.push_back({BotAction::Kind::POINTER_DOWN, *aim});
        fingerDown_ = true;
    }
    nextShotTime_ = now + (hurried ? Between(style_.hurriedIntervalMin, style_.hurriedIntervalMax)
                                   : Between(style_.shotIntervalMin, style_.shotIntervalMax));
    return actions;
}

} // namespace sb
