// Aiming, firing, fire modes and the pickups that grant them.
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "src/core/BombBallPickup.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/core/PlayAreaConstants.h"
#include "src/core/ThrownObject.h"
#include "src/core/Trajectory.h"
#include "src/services/ABFeatures.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/services/WorldFxPlayer.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {
// Turns the direction without changing its length; the angles are in degrees.
Vec3 Rotated(const Vec3& dir, const Vec3& eulerDegrees) {
    return math::FromEuler(eulerDegrees) * dir;
}
} // namespace

// Machine-gun balls go first and leave the ordinary supply alone. After that a shot needs a ball
// in the supply or a section with a negative ball count, which means unlimited.
void CoreController::Throw(const Vec3& dir) {
    if (currentState != GameState::STARTED)
        return;
    if (machineGunBallCount > 0) {
        FireMachineGun(dir);
        nextMachineGunBallTime = Now() + (coreDef ? coreDef->machineGunBallDelay : 0.0f);
        return;
    }
    const Section* section = currentSection.Get();
    if (remainingBallCount > 0 || (section && section->ballCount < 0)) {
        if (section && section->autoFire)
            FireAuto(dir);
        else
            FireDefault(dir);
    }
}

// An exploding ball is also a burning one here, as the same flag is passed for both.
void CoreController::FireDefault(const Vec3& dir) {
    FireBall(dir, true, nextIsExploding, nextIsExploding);
    // Automatic fire goes on past the supply; its free shots leave the count at zero, where a
    // negative count would be taken from the next section's extra balls.
    const Section* section = currentSection.Get();
    // In an unlimited section the count keeps falling below zero, for example from 0 to -1, and
    // shots go on regardless.
    const bool unlimited = section && section->ballCount < 0;
    if (!CheatInfiniteBalls && (remainingBallCount > 0 || unlimited))
        remainingBallCount -= 1;
    // Tested after the count went down, so the shot that takes it from 1 to 0 sets the time.
    // Further shots at or below zero move it forward.
    if (remainingBallCount <= 0)
        lastBallThrowTime = Now();
    // Cleared only after FireBall has read it, so the effect lasts for one shot, its extra ball
    // included.
    nextIsExploding = false;
}

void CoreController::FireAuto(const Vec3& dir) {
    FireDefault(dir);
    nextAutofireTime = Now() + (coreDef ? coreDef->machineGunBallDelay : 0.0f);
}

// These balls bring no extra ball, never explode and cost nothing from the ordinary supply. The
// random nudge comes after the ball has left, so it bends the shots that follow, and the nudges
// add up over a burst.
void CoreController::FireMachineGun(const Vec3& dir) {
    FireBall(dir, false, false, false);
    machineGunBallCount -= 1;
    nextMachineGunBallTime = Now() + (coreDef ? coreDef->machineGunBallDelay : 0.0f);
    if (coreDef) {
        const float rx = Random::Range(coreDef->machineGunRandMin.x, coreDef->machineGunRandMax.x);
        const float ry = Random::Range(coreDef->machineGunRandMin.y, coreDef->machineGunRandMax.y);
        currentAimDir += Vec3(rx, ry, 0);
    }
}

// Turns the direction by ballDeltaRot before throwing; AimDirThrough applies the inverse
// beforehand, so the two must change together. The extra ball is turned again from the already
// turned direction, so it carries both rotations.
void CoreController::FireBall(const Vec3& dir, bool withExtra, bool exploding, bool fire) {
    const Vec3 d = coreDef ? Rotated(dir, coreDef->ballDeltaRot) : dir;
    ThrowBall(d, false, exploding, fire);
    onThrowBall.Invoke();
    if (Cannon* cannon = currentCannon.Get())
        cannon->Shoot();
    SetCannonRotation(d);
    PlayFx(shootFx, fxShootCont.Get(), instanceCont.Get());
    if (withExtra && extraBallCount > 0) {
        extraBallCount -= 1;
        const Vec3 e = coreDef ? Rotated(d, coreDef->extraBallDeltaRot) : d;
        ThrowBall(e, true, exploding, exploding);
        onThrowExtraBall.Invoke();
    }
    // -1 means no ball has been thrown yet; later shots leave the time alone.
    if (firstBallTime == -1)
        firstBallTime = Now();
}

void CoreController::ThrowBall(const Vec3& dir, bool extra, bool exploding, bool fire) {
    // The override wins over the core definition's ball. The last branch names the empty override
    // again only to give the reference something to bind to; the test below then catches it.
    const AssetRef<SceneObject>& ballTemplate = OverrideBall ? OverrideBall
                                                : coreDef    ? coreDef->thrownObjPrefab
                                                             : OverrideBall;
    if (!ballTemplate) {
        Log::Error("Cannot throw a ball: no ball template", this);
        return;
    }
    SceneObject* ball = Pooling::PoolsManager::InstantiatePrefab(ballTemplate, instanceCont.Get(), Vec3(0),
                                                                 math::Identity(), false);
    if (!ball)
        return;
    if (SceneObject* origin = GetThrowOrigin())
        ball->SetPosition(origin->Position());
    ThrownObject* thrown = ball->GetComponent<ThrownObject>();
    if (!thrown) {
        Log::Error("The ball template " + ballTemplate.Path() + " has no ThrownObject", ball);
        // The object came from the pool manager, so it is handed back there and not left in the
        // scene.
        Pooling::PoolsManager::ReleaseObject(ball);
        return;
    }
    thrown->Setup(extra, exploding, fire);
    // Activated only once it is placed and set up, and thrown after that.
    ball->SetActive(true);
    const float len = glm::length(dir);
    // Only the heading of dir counts: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8), then takes
    // the speed from the definition. A tiny or non-finite length gives a zero vector, as the
    // division would otherwise spread infinities or NaN into the throw.
    const Vec3 unit = (len > 1e-5f && std::isfinite(len)) ? dir / len : Vec3(0);
    thrown->Throw(unit * (coreDef ? coreDef->throwSpeed : 0.0f));
}

SceneObject* CoreController::GetThrowOrigin() const {
    return IsRightCannon() ? rightCannonthrowOrigin.Get() : throwOrigin.Get();
}

namespace {
// Where sections stand when there is none to ask.
constexpr float DefaultSectionDepth = 15.0f;
} // namespace

// Averages the depth of the targets still alive: with live ones at 12 and 14 and a dead one at 30
// the result is 13. Once all are dead it returns to the default.
float CoreController::SectionDepth() const {
    const Section* section = currentSection.Get();
    if (!section)
        return DefaultSectionDepth;
    float sum = 0;
    int count = 0;
    for (const HitTarget* t : section->Owner().GetComponentsInChildren<HitTarget>()) {
        const float z = t->Owner().Position().z;
        // A single non-finite position would spoil the whole sum.
        if (t->Dead() || !std::isfinite(z))
            continue;
        sum += z;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : DefaultSectionDepth;
}

// Finds what the player points at: the nearest solid hit beyond the cannon's mouth, otherwise the
// place where the ray crosses the section's depth. Balls in flight are passed over, so they do not
// draw the aim to themselves.
Vec3 CoreController::TouchedPoint(const Vec3& rayOrigin, const Vec3& rayDirection) const {
    const SceneObject* origin = GetThrowOrigin();
    // Nothing at or behind the mouth is a place to shoot at: the cannon, its ledge, its crates.
    const float mouth = origin ? origin->Position().z : 0.0f;
    if (Scene* scene = GetScene()) {
        // Hits are limited by their distance from the world origin, not from the ray's start.
        // Adding the start's own distance makes the ray long enough to reach all of that sphere.
        const float reach = glm::length(rayOrigin) + PlayAreaConstants::projMaxDist;
        for (const RaycastHit& hit :
             Physics::RaycastAll(*scene, rayOrigin, rayDirection, reach, QueryTriggers::IGNORE)) {
            const SceneObject* object = hit.object.Get();
            if (!object || object->GetComponentInParent<ThrownObject>() || hit.point.z <= mouth)
                continue;
            if (glm::dot(hit.point, hit.point) > PlayAreaConstants::projMaxDistSqr)
                break; // nearest first: the rest lie beyond the play area too
            return hit.point;
        }
    }
    const float depth = SectionDepth();
    // Rules out rays running almost level with the plane or away from it, where the division would
    // explode. From z = -10 with a z direction of 0.5, a depth of 15 is reached at t = 50.
    if (rayDirection.z > 1e-4f) {
        const float t = (depth - rayOrigin.z) / rayDirection.z;
        if (t > 0 && std::isfinite(t))
            return rayOrigin + rayDirection * t;
    }
    // A ray that never reaches that depth (a camera turned away): as far along it as the section is.
    return rayOrigin + rayDirection * std::max(depth - mouth, 1.0f);
}

Vec3 CoreController::AimDirThrough(const Vec3& point) const {
    const SceneObject* origin = GetThrowOrigin();
    Scene* scene = GetScene();
    // Without what the ballistic solution needs, aim in a straight line at the point.
    if (!origin || !scene || !coreDef)
        return point - (origin ? origin->Position() : Vec3(0));
    // Must stay the speed ThrowBall gives the ball, or the arc worked out here would not be the
    // one flown.
    const float speed = coreDef->throwSpeed;
    const Vec3 gravity = Physics::Gravity(*scene);
    const Launch launch = LaunchThrough(origin->Position(), point, speed, gravity);
    const Vec3 dir = SteppedLaunchDirection(launch.direction, speed, gravity, scene->Time().FixedDeltaTime());
    // Every shot leaves tilted by ballDeltaRot (FireBall): aim that much the other way.
    return glm::inverse(math::FromEuler(coreDef->ballDeltaRot)) * dir;
}

bool CoreController::IsRightCannon() const {
    return IsFeatureOn(ABFeatures::FEAT_CANNON_RIGHT);
}

// At most one of the two chests shows: the one on the cannon's side, and only while there is an
// extra ball.
void CoreController::InitCannonPos() {
    const bool extra = HasExtraBall();
    const bool right = IsRightCannon();
    SceneObject* cont = cannonCont.Get();
    SceneObject* pos = right ? rightCannonPos.Get() : defaultCannonPos.Get();
    if (cont && pos)
        cont->SetPosition(pos->Position());
    if (SceneObject* chest = rightChestDefault.Get())
        chest->SetActive(!right && extra);
    if (SceneObject* chest = rightChestRightCannon.Get())
        chest->SetActive(right && extra);
}

void CoreController::SetCannonRotation(Vec3 dir) {
    // The launch is worked out from the cannon's own throw origin, right-hand or not, so the barrel
    // turns straight along it.
    if (Cannon* cannon = currentCannon.Get())
        cannon->SetDir(dir);
}

const FireModeDef& CoreController::CurrentFireModeDef() const {
    static const FireModeDef none;
    if (!coreDef)
        return none;
    return IsFeatureOn(ABFeatures::FEAT_FIRE_HARDER) ? coreDef->fireModeHarder : coreDef->fireModeDefault;
}

// With no core definition the threshold is 0, so a zero score counts as ready; StartMachineGun
// then grants no balls.
bool CoreController::FireModeReady() const {
    return fireModeScore >= CurrentFireModeDef().fireModeUnlockScore;
}

// Sets the count and does not add to it: starting again in mid-burst only refills it. The -1 drops
// the firing time left by an earlier burst.
void CoreController::StartMachineGun() {
    machineGunBallCount = coreDef ? coreDef->machineGunBallCount : 0;
    nextMachineGunBallTime = -1;
}

// A full meter is spent at once. Otherwise a rewarded video is offered, and success starts the
// same burst but leaves the meter as it was.
void CoreController::StartFireMode() {
    if (currentState != GameState::STARTED)
        return;
    if (FireModeReady()) {
        StartMachineGun();
        fireModeScore = 0;
        return;
    }
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    if (!sdk) {
        Log::Warning("No publisher SDK: the fire-mode video cannot be shown", this);
        return;
    }
    // The answer comes through a callback that may outlive this controller, so it holds a Ref and
    // checks it before use.
    Ref<CoreController> self(this);
    sdk->ShowRewardedVideo(
        [self](bool success) {
            if (CoreController* c = self.Get(); c && success)
                c->StartMachineGun();
        },
        "Core_FireMode");
}

// With its flag on, a pickup is certain in the last section and absent in the others. With it off,
// both kinds share one default chance.
float CoreController::PickupChance(bool bomb) const {
    if (!coreDef)
        return 0;
    const char* flag =
        bomb ? ABFeatures::FEAT_FIRE_BALL_SLOW_CHANCE_100_BOSS : ABFeatures::FEAT_MACHINE_GUN_CHANCE_100_BOSS;
    if (IsFeatureOn(flag))
        return IsLastSection() ? 1.0f : 0.0f;
    return coreDef->bombBallSpawnChanceDefault;
}

void CoreController::TrySpawnPickup(bool bomb) {
    if (currentChallenge || !coreDef)
        return;
    const float chance = PickupChance(bomb);
    // Written as a negated comparison so that a NaN chance spawns nothing.
    if (!(random.NextDouble() < chance))
        return;
    const AssetRef<SceneObject>& pickupTemplate = bomb ? coreDef->bombBallPickup : coreDef->machineGunPickup;
    if (!pickupTemplate) {
        Log::Warning(bomb ? "No bomb pickup template to spawn" : "No machine-gun pickup template to spawn",
                     this);
        return;
    }
    SceneObject* copy = Pooling::PoolsManager::InstantiatePrefab(pickupTemplate, instanceCont.Get(), Vec3(0),
                                                                 math::Identity(), false);
    if (!copy)
        return;
    copy->SetActive(true);
    BombBallPickup* pickup = copy->GetComponent<BombBallPickup>();
    if (!pickup) {
        Log::Error("The pickup template " + pickupTemplate.Path() + " has no BombBallPickup", copy);
        return;
    }
    // The listener may fire after either object is gone, hence the two Refs. The handle is stored
    // beside its pickup because unsubscribing needs both, and a pooled pickup could otherwise come
    // back with its old listener.
    Ref<CoreController> self(this);
    Ref<BombBallPickup> ref(pickup);
    const GameEvent<>::Handle handle = pickup->onPickup.AddListener([self, ref, bomb] {
        CoreController* c = self.Get();
        if (!c)
            return;
        if (bomb)
            c->OnPickupBomb(ref.Get());
        else
            c->OnPickupMachineGun(ref.Get());
    });
    pickupListeners.push_back({ref, handle});
}

// Brings its own ball, so the exploding shot costs nothing from the supply. The effect is a flag:
// two pickups before a shot add two balls but only one explodes. With a base of 10, a level factor
// of 5 and a multiplier of 3 the score is 25.
void CoreController::OnPickupBomb(BombBallPickup* pickup) {
    nextIsExploding = true;
    remainingBallCount += 1;
    if (coreDef)
        IncScore(coreDef->pickupScoreBase + coreDef->pickupScoreLevelMul * GetScoreMultiplier(),
                 pickup ? &pickup->Owner() : nullptr, true);
}

void CoreController::OnPickupMachineGun(BombBallPickup* pickup) {
    if (coreDef)
        IncScore(coreDef->pickupScoreBase + coreDef->pickupScoreLevelMul * GetScoreMultiplier(),
                 pickup ? &pickup->Owner() : nullptr, true);
    StartMachineGun();
}

} // namespace sb
