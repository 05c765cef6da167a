#pragma once

#include "engine/ui/Image.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIMenu.h"

namespace sb {

class CoreController;

// The end of a lost run: the score and level, the second chance offered for a limited time against
// a rewarded video, and otherwise a retry.
class UIGameOver : public UIMenu {
    SB_OBJECT(UIGameOver, UIMenu)
public:
    static constexpr const char* ContinuePlacement = "GameOver_Continue";

    Ref<UI::UIIncrementableCounter> scoreCounter;
    Ref<UI::UIIncrementableCounter> levelCounter;
    Ref<SceneObject> continueBtn;
    Ref<Image> continueGauge;
    Ref<UI::UIIncrementableCounter> continueBallCount;
    Ref<UI::UIIncrementableCounter> continueTimer;
    Ref<SceneObject> retryButton;
    float showTime = 0;

    void Reflect(Reflector& r) override;

    using UIMenu::Show;
    void Show() override;
    void Continue();
    void Retry();
    // Decides the offer for this moment; runs every frame.
    void RefreshOffer();

protected:
    void Update() override { RefreshOffer(); }

private:
    CoreController* Core() const;
    float Now() const { return static_cast<float>(Time().Time()); }
    // Once retry is pressed the screen waits for its interstitial; a second press is not a second exit.
    bool leaving_ = false;
};

} // namespace sb
