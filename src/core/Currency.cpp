/*
 * Throws decorative coins one after another and opens a chest when its target group ends.
 * CurrencySpawner runs a routine that takes each coin from the pools, places it, activates it and
 * hands it to Currency::Spawn for the push. CurrencyChest works apart from this, polling its group
 * every update until it has opened.
 */
#include "src/core/Currency.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "src/core/TargetsGroup.h"
#include "src/toolkit/pooling/PoolsManager.h"

namespace sb {

void Currency::Spawn(const Vec3& direction, float speed) {
    // A velocity change ignores mass: direction (0, 0, 1) at speed 6 adds 6 units per second
    // whatever the coin weighs.
    if (RigidBody* b = body.Get())
        b->AddForce(direction * speed, ForceMode::VELOCITY_CHANGE);
}

void Currency::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("body", body);
}

void CurrencySpawner::Spawn(const AssetRef<CoreDef>& coreDef, std::int32_t count) {
    StartRoutine(SpawnRoutine(coreDef, count));
}

// The definition is taken by value because the routine outlives the call that started it, and a
// reference could dangle across the waits. A count of 0 or less throws nothing and logs nothing.
Routine CurrencySpawner::SpawnRoutine(AssetRef<CoreDef> def, std::int32_t count) {
    co_await WaitForSeconds{initDelay};
    for (std::int32_t i = 0; i < count; ++i) {
        if (!def || !def->currencyPrefab) {
            Log::Error("Cannot throw coins: the core definition has no currency template", this);
            co_return;
        }
        SceneObject* coin = Pooling::PoolsManager::InstantiatePrefab(def->currencyPrefab, &Owner(), Vec3(0),
                                                                     math::Identity(), false);
        if (!coin)
            co_return;
        const float x = Random::Range(-randomDeltaMax.x, randomDeltaMax.x);
        const float y = Random::Range(-randomDeltaMax.y, randomDeltaMax.y);
        const float z = Random::Range(-randomDeltaMax.z, randomDeltaMax.z);
        coin->SetLocalPosition(Vec3(x, y, z));
        coin->SetActive(true);
        const float a = Random::Range(-randomAddRotMax.x, randomAddRotMax.x);
        const float b = Random::Range(-randomAddRotMax.y, randomAddRotMax.y);
        const float c = Random::Range(-randomAddRotMax.z, randomAddRotMax.z);
        // The random turn is applied to the spawner's forward, so zero ranges send each coin
        // straight ahead.
        const Vec3 direction = math::FromEuler(Vec3(a, b, c)) * Owner().Forward();
        const float speed = Random::Range(minSpeed, maxSpeed);
        if (Currency* currency = coin->GetComponent<Currency>())
            currency->Spawn(direction, speed);
        else
            Log::Error("The coin " + coin->Name() + " has no Currency", coin);
        // Spaces the coins out: with spawnDelay 0.05, they leave about 0, 0.05 and 0.1 seconds
        // after initDelay, give or take a frame.
        co_await WaitForSeconds{spawnDelay};
    }
}

void CurrencySpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("minSpeed", minSpeed);
    r.Field("maxSpeed", maxSpeed);
    r.Field("initDelay", initDelay);
    r.Field("spawnDelay", spawnDelay);
    r.Field("randomDeltaMax", randomDeltaMax);
    r.Field("randomAddRotMax", randomAddRotMax);
}

void CurrencyChest::Start() {
    group = Ref<TargetsGroup>(GetComponentInParent<TargetsGroup>());
}

void CurrencyChest::Update() {
    TargetsGroup* g = group.Get();
    if (!g || opened || !g->IsEnded())
        return;
    if (Animator* a = animator.Get())
        a->SetTrigger("Open");
    // Set even without an animator, so the trigger fires at most once and the polling ends.
    opened = true;
}

void CurrencyChest::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.State("group", group);
    r.Field("animator", animator);
    r.State("opened", opened);
}

} // namespace sb
