/*
 * Takes the panel over a won level from its first count to the moment the game moves on. Setup
 * resets the guards and starts the counters; DoubleDurrency may then raise the amount won, and
 * Continue leads, through an interstitial or directly, to Apply. The pending amount stays in
 * AppController and is read afresh at each step, so the panel keeps no copy that could fall
 * behind.
 */
#include "src/ui/UILevelCleared.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/ui/UIHud.h"

namespace sb {

void UILevelCleared::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("appController", appController);
    r.Field("challengeName", challengeName);
    r.Field("scoreCounter", scoreCounter);
    r.Field("newLevelCounter", newLevelCounter);
    r.Field("doubleCurrencyButton", doubleCurrencyButton);
    r.Field("currencyWon", currencyWon);
    r.Field("animator", animator);
}

void UILevelCleared::Setup() {
    // Apply gives the panel back to the pool, so a reused one may arrive with continued_ still
    // true and would ignore the continue button without this reset.
    continued_ = false;
    doubling_ = false;
    AppController* app = appController.Get();
    if (UI::UIIncrementableCounter* c = currencyWon.Get()) {
        c->Init(0);
        c->SetTargetValue(app ? app->PendingCurrency() : 0);
    }
    RefreshDoubleButton();
    if (Animator* a = animator.Get())
        a->SetBool("AutoClose", false);
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (UI::UIIncrementableCounter* c = scoreCounter.Get()) {
        c->Owner().SetActive(true);
        c->Init(0);
        c->SetTargetValue(core ? core->Score() : 0);
    }
    // Mixing a shared_ptr with nullptr makes the conditional yield a temporary, which the const
    // reference keeps alive to the end of Setup. It is null on an ordinary level and without a
    // core.
    const std::shared_ptr<ChallengeDef>& challenge = core ? core->CurrentChallenge() : nullptr;
    if (UI::UIIncrementableCounter* c = newLevelCounter.Get()) {
        c->Owner().SetActive(!challenge);
        if (!challenge && app) {
            // Read before the application controller raises the level: the one just cleared.
            const std::int32_t level = app->GetPlayerLevel();
            // With GetPlayerLevel() at 4 the label starts at 4 and counts to 5.
            c->Init(level);
            c->SetTargetValue(level + 1);
        }
    }
    if (UI::TextWrapper* name = challengeName.Get()) {
        name->Owner().SetActive(static_cast<bool>(challenge));
        if (challenge && app && app->metaDef)
            if (const ChallengeTypeDef* type = app->metaDef->GetChallengeTypeDef(challenge->type)) {
                Localization::LocalizationManager* loc = Localization::LocalizationManager::Instance();
                // Without a localization manager the raw key is shown.
                name->SetText(loc ? loc->Localize(type->titleLocKey) : type->titleLocKey);
            }
    }
}

void UILevelCleared::RefreshDoubleButton() {
    SceneObject* button = doubleCurrencyButton.Get();
    if (!button)
        return;
    // Nothing won, nothing to double: a video for twice zero coins would be a cheat on the player.
    const bool canDouble =
        appController && appController->PendingCurrency() > 0 && appController->CanDoublePendingCurrency();
    button->SetActive(canDouble);
    // Reported on each refresh that leaves the button shown, including one after a video that
    // doubled nothing.
    if (canDouble)
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->OnRewardedVideoButtonShown(DoublePlacement);
}

void UILevelCleared::DoubleDurrency() {
    // One video at a time, and none once doubled: a doubled amount is never doubled again.
    if (!appController || doubling_ || continued_ || appController->PendingCurrencyDoubled())
        return;
    // Set before the call: if the callback ran before the call returned, setting it afterwards
    // would leave the button blocked.
    doubling_ = true;
    Ref<UILevelCleared> self(this);
    // The result is ignored and the pending amount read again, which serves both outcomes: 30
    // becomes 60 after a doubling and stays 30 otherwise.
    appController->DoublePendingCurrency([self](bool) {
        if (!self)
            return;
        self->doubling_ = false;
        if (UI::UIIncrementableCounter* c = self->currencyWon.Get())
            c->SetTargetValue(self->appController ? self->appController->PendingCurrency() : 0);
        self->RefreshDoubleButton();
    });
}

void UILevelCleared::Continue() {
    AppController* app = appController.Get();
    if (!app || continued_)
        return;
    continued_ = true;
    // The destination is settled before the interstitial and carried in the lambda, so nothing
    // that changes meanwhile alters it. With the flag on, CheckShouldShowMap is not called.
    const bool backToMenu = ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_LEVEL_DONE_TO_MAIN) ||
                            app->CheckShouldShowMap();
    // A doubled amount has already cost the player a video, so this path leaves without an
    // interstitial.
    if (app->PendingCurrencyDoubled()) {
        Apply(backToMenu);
        return;
    }
    Ref<UILevelCleared> self(this);
    auto apply = [self, backToMenu] {
        if (self)
            self->Apply(backToMenu);
    };
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->ShowInterstitial(apply, false, std::nullopt);
    else
        apply();
}

void UILevelCleared::Apply(bool backToMenu) {
    AppController* app = appController.Get();
    if (!app)
        return;
    // The banked coins fly from the panel's count into the currency counter.
    if (UI::UIIncrementableCounter* won = currencyWon.Get(); won && app->PendingCurrency() > 0)
        if (Scene* scene = Owner().GetScene())
            if (UIHud* hud = scene->FindComponent<UIHud>())
                hud->FlyCoins(won->Owner(), app->PendingCurrency());
    // Banking follows FlyCoins, which reads the pending amount and sets the landing time that
    // delays the counter. The other way round, the count could start before the first coin lands.
    app->ApplyPendingCurrency();
    // Released after the last use of the panel's own fields; what follows needs just the local
    // `app` and the parameter.
    Pooling::PoolsManager::ReleaseObject(&Owner());
    if (backToMenu)
        app->Quit();
    else
        app->Restart();
}

} // namespace sb
