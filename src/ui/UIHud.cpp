/*
 * Keeps the on-screen currency count in step with the balance and stages the flight of banked
 * coins into it. Start joins two AppController events, and both lead to UpdateCurrency, which
 * hands the balance to the counter as its target. FlyCoins launches the coins, stores in
 * landingAt_ when the first arrives and starts Land, which times the sounds. UpdateCurrency turns
 * landingAt_ into the counter's delay, so FlyCoins has to run before the balance changes.
 */
#include "src/ui/UIHud.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "src/meta/AppController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/utils/UIUtils.h"
#include "src/ui/UIMoveToTarget.h"

#include <algorithm>

namespace sb {

namespace {
// The centre of an interface object in the local space of another (both under the same canvas).
Vec2 CentreIn(SceneObject& object, SceneObject& space) {
    Vec3 centre = object.Position();
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // Corners 0 and 2 are used as opposite ones, so their midpoint is the middle wherever the
        // pivot lies: (0, 0) and (4, 2) give (2, 1).
        const auto corners = rect->WorldCorners();
        centre = (corners[0] + corners[2]) * 0.5f;
    }
    const Vec3 local = space.InverseTransformPoint(centre);
    return {local.x, local.y};
}
} // namespace

void UIHud::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
    r.Field("currencies", currencies);
    r.Field("currencyCont", currencyCont);
    r.Field("coinPrefab", coinPrefab);
    r.Field("coinsCont", coinsCont);
    r.Field("coinTarget", coinTarget);
    r.Field("coinSound", coinSound);
    r.Field("maxFlyingCoins", maxFlyingCoins);
    r.Field("coinInterval", coinInterval);
    r.State("inFlight", inFlight_);
}

void UIHud::Start() {
    // Leaving first keeps a repeated Start from registering the listeners twice.
    Unsubscribe();
    if (AppController* a = app.Get()) {
        // Remembers whose events were joined, so Unsubscribe reaches that controller even if `app`
        // is pointed elsewhere later.
        subscribed_ = app;
        const Ref<UIHud> self(this);
        currencyHandle_ = a->onCurrenciesChanged.AddListener([self] {
            if (self)
                self->UpdateCurrency();
        });
        cohortHandle_ = a->onCohortChanged.AddListener([self] {
            if (self)
                self->InitCurrency();
        });
    }
    InitCurrency();
}

void UIHud::OnDestroy() {
    Unsubscribe();
}

void UIHud::Unsubscribe() {
    if (AppController* a = subscribed_.Get()) {
        a->onCurrenciesChanged.RemoveListener(currencyHandle_);
        a->onCohortChanged.RemoveListener(cohortHandle_);
    }
    subscribed_ = {};
    currencyHandle_ = cohortHandle_ = 0;
}

void UIHud::InitCurrency() {
    if (UI::UIIncrementableCounter* c = currencies.Get())
        c->Init(0);
    UpdateCurrency();
}

void UIHud::UpdateCurrency() {
    UI::UIIncrementableCounter* c = currencies.Get();
    if (!c)
        return;
    if (SceneObject* cont = currencyCont.Get()) {
        const bool shown = ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_CURRENCIES);
        if (cont->ActiveSelf() != shown)
            cont->SetActive(shown);
    }
    // While banked coins are on their way the count waits for the first to land.
    c->delay = static_cast<float>(std::max(0.0, landingAt_ - Time().Time()));
    // The delay is what remains until landingAt_: landing at 10.5 with the clock at 10.0 gives
    // 0.5, and a landing already past gives 0.
    c->SetTargetValue(app ? app->GetCurrencies() : 0);
}

void UIHud::FlyCoins(SceneObject& from, std::int64_t amount) {
    SceneObject* cont = coinsCont.Get();
    SceneObject* target = coinTarget.Get();
    // Returning here leaves landingAt_ alone, so the counter is not held back for coins that never
    // appear.
    if (amount <= 0 || !coinPrefab || !cont || !target || maxFlyingCoins <= 0)
        return;
    if (UI::UIIncrementableCounter* c = currencies.Get())
        if (auto* rect = target->GetComponent<RectTransform>())
            rect->SetAnchoredPosition(CentreIn(c->Owner(), *cont));
    const Vec2 start = CentreIn(from, *cont);
    // The minimum is taken in 64 bits before narrowing, so a huge amount becomes maxFlyingCoins
    // instead of wrapping; with a limit of 8, an amount of 3 sends 3 coins.
    const std::int32_t count = static_cast<std::int32_t>(std::min<std::int64_t>(amount, maxFlyingCoins));
    float firstLanding = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        SceneObject* coin = Pooling::PoolsManager::InstantiatePrefab(coinPrefab, cont);
        if (!coin)
            break;
        auto* move = coin->GetComponent<UI::UIMoveToTarget>();
        auto* rect = coin->GetComponent<RectTransform>();
        if (!move || !rect) {
            Pooling::PoolsManager::ReleaseObject(coin);
            break;
        }
        move->target = Ref<SceneObject>(target);
        move->initialDelay = coinInterval * static_cast<float>(i);
        move->destroyOnEnd = true;
        rect->SetAnchoredPosition(start);
        // Activated last, so a coin reused from the pool sets off with this flight's target, delay
        // and start point.
        coin->SetActive(true);
        // The first coin has no initial delay, so this is its animDuration; a value still negative
        // after the loop means that no coin was launched.
        if (firstLanding < 0)
            firstLanding = move->initialDelay + move->animDuration;
    }
    if (firstLanding < 0)
        return;
    landingAt_ = Time().Time() + firstLanding;
    StartRoutine(Land(count, firstLanding));
}

Routine UIHud::Land(std::int32_t count, float firstLanding) {
    // The batch is added at once and taken off coin by coin, so overlapping flights add up.
    inFlight_ += count;
    co_await WaitForSeconds{firstLanding};
    for (std::int32_t i = 0; i < count; ++i) {
        if (coinSound.IsSet())
            coinSound.Play(Owner());
        --inFlight_;
        if (i + 1 < count)
            co_await WaitForSeconds{coinInterval};
    }
}

void UIBestScorePanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("scoreCounter", scoreCounter);
}

void UIBestScorePanel::Setup(const Vec3& position, std::int32_t score) {
    UIUtils::AlignToWorldPosition(position, Owner());
    if (UI::UIIncrementableCounter* c = scoreCounter.Get())
        c->Init(score);
}

} // namespace sb
