#pragma once

#include "src/meta/AchievementsControllerBase.h"
#include "src/meta/AchievementsDef.h"
#include "src/meta/ConsecutiveDaysOfPlayController.h"

namespace sb {

class AppController;

using AchievementsBase =
    Achievements::AchievementsControllerBase<AchievementsDef, AchievementDef, AchievementType>;

// The game's achievements: the core and app controllers' events feed the counters, and the
// progress lives in the saved record.
class AchievementsController : public AchievementsBase {
    SB_OBJECT(AchievementsController, AchievementsBase)
public:
    Ref<AppController> appController;
    Ref<ConsecutiveDaysOfPlayController> daysOfPlayController;

    // Handlers, public so the debug menu and tests can drive them as the events do.
    void OnSectionStarted();
    void OnSectionEnded();
    void OnGameOver();
    void OnThrowBall();
    void OnThrowExtraBall();
    void OnGameContinued();
    void OnChallengeSucceed();
    void OnLevelChanged();
    void OnBestScoreChanged();
    void OnConsecutiveDaysUpdated();

    void Reflect(Reflector& r) override;

protected:
    AchievementsData* GetAchievementsData() override;
    void SaveAchievementsData() override;
    void MarkAchievementsDataDirty() override;
    void ListenToEvents() override;
    void Start() override;
};

} // namespace sb
