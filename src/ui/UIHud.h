#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "src/toolkit/audio/SFX.h"
#include "src/ui/UIIncrementableCounter.h"

#include <cstdint>

namespace sb {

class AppController;

// The currency counter that stays on screen over the title and the runs. It counts up from 0 at start
// and after a cohort change, then towards every new balance; coins banked from a panel fly into it
// first and it counts as they land.
class UIHud : public Component {
    SB_OBJECT(UIHud, Component)
public:
    Ref<AppController> app;
    Ref<UI::UIIncrementableCounter> currencies;
    Ref<SceneObject> currencyCont;
    // The flight of banked coins: copies of `coinPrefab` (with a UIMoveToTarget) under `coinsCont`,
    // landing on `coinTarget` (an object of that container), each with `coinSound`.
    AssetRef<SceneObject> coinPrefab;
    Ref<SceneObject> coinsCont;
    Ref<SceneObject> coinTarget;
    SFX coinSound;
    std::int32_t maxFlyingCoins = 8;
    float coinInterval = 0.07f;

    void Reflect(Reflector& r) override;

    void InitCurrency();
    void UpdateCurrency();
    // Sends up to `maxFlyingCoins` coins from the centre of `from` to the counter; the counter waits for
    // the first to land before counting. Nothing flies for an amount of 0 or less.
    void FlyCoins(SceneObject& from, std::int64_t amount);
    std::int32_t CoinsInFlight() const { return inFlight_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Land(std::int32_t count, float firstLanding);
    void Unsubscribe();

    Ref<AppController> subscribed_;
    GameEvent<>::Handle currencyHandle_ = 0, cohortHandle_ = 0;
    std::int32_t inFlight_ = 0;
    double landingAt_ = 0;
};

// A small panel marking the best score: moved to a point of the world and showing the score at once.
class UIBestScorePanel : public Component {
    SB_OBJECT(UIBestScorePanel, Component)
public:
    Ref<UI::UIIncrementableCounter> scoreCounter;

    void Reflect(Reflector& r) override;
    void Setup(const Vec3& position, std::int32_t score);
};

} // namespace sb
