#pragma once

#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UIIncrementableCounter.h"

namespace sb {

class AppController;

// The panel over a won level: it counts up the score, the level reached (or names the challenge) and
// the currency won, offers to double that currency for a video, and on continue banks it and goes
// back to the menu or on to the next level.
class UILevelCleared : public Component {
    SB_OBJECT(UILevelCleared, Component)
public:
    static constexpr const char* DoublePlacement = "double_pending_currency";

    Ref<AppController> appController;
    Ref<UI::TextWrapper> challengeName;
    Ref<UI::UIIncrementableCounter> scoreCounter;
    Ref<UI::UIIncrementableCounter> newLevelCounter;
    Ref<SceneObject> doubleCurrencyButton;
    Ref<UI::UIIncrementableCounter> currencyWon;
    Ref<Animator> animator;

    void Reflect(Reflector& r) override;

    void Setup();
    void Continue();
    void DoubleDurrency();

private:
    void RefreshDoubleButton();
    void Apply(bool backToMenu);
    // Continue runs once: a second tap while the interstitial plays must not bank twice.
    bool continued_ = false;
    bool doubling_ = false;
};

} // namespace sb
