// Aiming, firing, fire modes and the pickups that grant them.
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "src/capture/CreativeAppController.h"
#include "src/core/BombBallPickup.h"
#include "src/core/CoreController.h"
#include "src/core/ThrowedObject.h"
#include "src/meta/ABFeatures.h"
#include "src/meta/PublisherSdk.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <glm/geometric.hpp>

namespace sb {

namespace {
Vec3 Rotated(const Vec3& dir, const Vec3& eulerDegrees) {
    return math::FromEuler(eulerDegrees) * dir;
}
} // namespace

void CoreController::Throw(const Vec3& dir) {
    if (currentState != GameState::STARTED)
        return;
    if (machineGunBallCount > 0) {
        FireMachineGun(dir);
        nextMachineGunBallTime = Now() + (coreDef ? coreDef->machingGunBallDelay : 0.0f);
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

void CoreController::FireDefault(const Vec3& dir) {
    FireBall(dir, true, nextIsExplosing, nextIsExplosing);
    // Automatic fire goes on past the supply; its free shots leave the count at zero, where a
    // negative count would be taken from the next section's extra balls.
    const Section* section = currentSection.Get();
    const bool unlimited = section && section->ballCount < 0;
    if (!CheatInfiniteBalls && (remainingBallCount > 0 || unlimited))
        remainingBallCount -= 1;
    if (remainingBallCount <= 0)
        lastBallThrowTime = Now();
    nextIsExplosing = false;
}

void CoreController::FireAuto(const Vec3& dir) {
    FireDefault(dir);
    nextAutofireTime = Now() + (coreDef ? coreDef->machingGunBallDelay : 0.0f);
}

void CoreController::FireMachineGun(const Vec3& dir) {
    FireBall(dir, false, false, false);
    machineGunBallCount -= 1;
    nextMachineGunBallTime = Now() + (coreDef ? coreDef->machingGunBallDelay : 0.0f);
    if (coreDef) {
        const float rx = Random::Range(coreDef->machingGunRandMin.x, coreDef->machingGunRandMax.x);
        const float ry = Random::Range(coreDef->machingGunRandMin.y, coreDef->machingGunRandMax.y);
        currentAimDir += Vec3(rx, ry, 0);
    }
}

void CoreController::FireBall(const Vec3& dir, bool withExtra, bool explosing, bool fire) {
    const Vec3 d = coreDef ? Rotated(dir, coreDef->ballDeltaRot) : dir;
    ThrowBall(d, false, explosing, fire);
    onThrowBall.Invoke();
    if (Canon* canon = currentCanon.Get())
        canon->Shoot();
    SetCanonRotation(d);
    PlayFx(shootFx, fxShootCont.Get(), instanceCont.Get());
    if (withExtra && extraBallCount > 0) {
        extraBallCount -= 1;
        const Vec3 e = coreDef ? Rotated(d, coreDef->extraBallDeltaRot) : d;
        ThrowBall(e, true, explosing, explosing);
        onThrowExtraBall.Invoke();
    }
    if (firstBallTime == -1)
        firstBallTime = Now();
}

void CoreController::ThrowBall(const Vec3& dir, bool extra, bool explosing, bool fire) {
    const AssetRef<SceneObject>& ballTemplate = OverrideBall ? OverrideBall
                                                : coreDef    ? coreDef->throwedObjPrefab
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
    ThrowedObject* thrown = ball->GetComponent<ThrowedObject>();
    if (!thrown) {
        Log::Error("The ball template " + ballTemplate.Path() + " has no ThrowedObject", ball);
        Pooling::PoolsManager::ReleaseObject(ball);
        return;
    }
    thrown->Setup(extra, explosing, fire);
    ball->SetActive(true);
    const float len = glm::length(dir);
    const Vec3 unit = (len > 1e-5f && std::isfinite(len)) ? dir / len : Vec3(0);
    thrown->Throw(unit * (coreDef ? coreDef->throwSpeed : 0.0f));
}

SceneObject* CoreController::GetThrowOrigin() const {
    return IsRightCanon() ? rightCanonthrowOrigin.Get() : throwOrigin.Get();
}

bool CoreController::IsRightCanon() const {
    return IsFeatureOn(ABFeatures::FEAT_CANON_RIGHT);
}

void CoreController::InitCanonPos() {
    const bool extra = HasExtraBall();
    const bool right = IsRightCanon();
    SceneObject* cont = canonCont.Get();
    SceneObject* pos = right ? rightCanonPos.Get() : defaultCanonPos.Get();
    if (cont && pos)
        cont->SetPosition(pos->Position());
    if (SceneObject* chest = rightChestDefault.Get())
        chest->SetActive(!right && extra);
    if (SceneObject* chest = rightChestRightCanon.Get())
        chest->SetActive(right && extra);
}

void CoreController::SetCanonRotation(Vec3 dir) {
    if (IsRightCanon() && rightCanonPos && defaultCanonPos)
        dir -= rightCanonPos->Position() - defaultCanonPos->Position();
    if (Canon* canon = currentCanon.Get())
        canon->SetDir(dir);
}

const FireModeDef& CoreController::CurrentFireModeDef() const {
    static const FireModeDef none;
    if (!coreDef)
        return none;
    return IsFeatureOn(ABFeatures::FEAT_FIRE_HARDER) ? coreDef->fireModeHarder : coreDef->fireModeDefault;
}

bool CoreController::FireModeReady() const {
    return fireModeScore >= CurrentFireModeDef().fireModeUnlockScore;
}

void CoreController::StartMachineGun() {
    machineGunBallCount = coreDef ? coreDef->machineGunBallCount : 0;
    nextMachineGunBallTime = -1;
}

void CoreController::StartFireMode() {
    if (currentState != GameState::STARTED)
        return;
    if (FireModeReady()) {
        StartMachineGun();
        fireModeScore = 0;
        return;
    }
    PublisherSdk* sdk = PublisherSdk::Current();
    if (!sdk) {
        Log::Warning("No publisher SDK: the fire-mode video cannot be shown", this);
        return;
    }
    Ref<CoreController> self(this);
    sdk->ShowRewardedVideo(
        [self](bool success) {
            if (CoreController* c = self.Get(); c && success)
                c->StartMachineGun();
        },
        "Core_FireMode");
}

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

void CoreController::OnPickupBomb(BombBallPickup* pickup) {
    nextIsExplosing = true;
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
