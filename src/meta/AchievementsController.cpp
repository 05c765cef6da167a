/*
 * Turns events of the core game, the app controller and the days-of-play controller into
 * achievement progress. The base class's Start calls ListenToEvents, which hooks up the handlers,
 * and the counting handlers pass a kind and a number to IncrementType or SetType. The base then
 * updates the achievements of that kind in the record reached through GetAchievementsData and
 * marks it dirty. Handlers that also call SaveAchievementsData do so after the counter has moved,
 * so the write includes it.
 */
#include "src/meta/AchievementsController.h"

#include "src/meta/AppController.h"

namespace sb {

// Null without an app controller or a record; GetState then returns null as well and the count is
// dropped.
AchievementsData* AchievementsController::GetAchievementsData() {
    SavedData* data = appController ? appController->Data() : nullptr;
    return data ? &data->achievements : nullptr;
}

void AchievementsController::SaveAchievementsData() {
    if (appController)
        appController->Save();
}

void AchievementsController::MarkAchievementsDataDirty() {
    if (appController)
        appController->MarkDirty();
}

void AchievementsController::ListenToEvents() {
    // Each listener tests this reference before the call, so an event that arrives once it no
    // longer resolves does nothing.
    const Ref<AchievementsController> self(this);
    auto bind = [self](void (AchievementsController::*handler)()) {
        return [self, handler] {
            if (self)
                ((*self).*handler)();
        };
    };
    if (CoreController* core = appController ? appController->coreGame.Get() : nullptr) {
        core->onSectionStarted.AddListener(bind(&AchievementsController::OnSectionStarted));
        core->onSectionEnded.AddListener(bind(&AchievementsController::OnSectionEnded));
        core->onGameOver.AddListener(bind(&AchievementsController::OnGameOver));
        core->onThrowBall.AddListener(bind(&AchievementsController::OnThrowBall));
        core->onThrowExtraBall.AddListener(bind(&AchievementsController::OnThrowExtraBall));
        core->onGameContinued.AddListener(bind(&AchievementsController::OnGameContinued));
        core->onChallengeSucceed.AddListener([self](const std::shared_ptr<ChallengeDef>&) {
            if (self)
                self->OnChallengeSucceed();
        });
    }
    if (appController) {
        appController->onLevelChanged.AddListener(bind(&AchievementsController::OnLevelChanged));
        appController->onBestScoreChanged.AddListener(bind(&AchievementsController::OnBestScoreChanged));
    }
    if (daysOfPlayController)
        daysOfPlayController->onConsecutivesDaysUpdated.AddListener(
            bind(&AchievementsController::OnConsecutiveDaysUpdated));
}

void AchievementsController::Start() {
    // The base Start attaches the listeners first. The values below existed before any event of
    // this session, so they are copied in by hand.
    Super::Start();
    if (daysOfPlayController)
        SetType(AchievementType::CONSECUTIVE_DAYS_OF_PLAY, daysOfPlayController->GetCurrentDaysInRow());
    if (appController) {
        SetType(AchievementType::BEST_SCORE, appController->GetBestScore());
        OnLevelChanged();
    }
    // A launch is not a challenge won: CHALLENGE_EVENT_COUNT only moves when a challenge run succeeds.
}

void AchievementsController::OnSectionStarted() {
    CoreController* core = appController ? appController->coreGame.Get() : nullptr;
    // Only the first section of a run, index 0, refreshes the day count.
    if (core && core->CurrentSectionIdx() == 0 && daysOfPlayController)
        daysOfPlayController->RefreshNow();
}

void AchievementsController::OnSectionEnded() {
    CoreController* core = appController ? appController->coreGame.Get() : nullptr;
    if (!core)
        return;
    // The index counts from 0: with 3 sections, index 2 gives 2 + 1 == 3 and the level is won. The
    // force flag wins it at an earlier section. Lost games are counted in OnGameOver.
    if (core->CurrentSectionIdx() + 1 == core->GetLevelSectionCount() || core->ForceLevelWinOnSectionEnd) {
        IncrementType(AchievementType::TOTAL_GAME_COUNT, 1);
        SaveAchievementsData();
    }
}

// The end of a game, a second chance and a challenge won are moments of their own: written at once.
void AchievementsController::OnGameOver() {
    IncrementType(AchievementType::TOTAL_GAME_COUNT, 1);
    SaveAchievementsData();
}
void AchievementsController::OnThrowBall() {
    IncrementType(AchievementType::TOTAL_BALLS_LAUNCHED, 1);
}
void AchievementsController::OnThrowExtraBall() {
    IncrementType(AchievementType::TOTAL_EXTRA_BALLS_LAUNCHED, 1);
}
void AchievementsController::OnGameContinued() {
    IncrementType(AchievementType::SECOND_CHANCES_USED, 1);
    SaveAchievementsData();
}
void AchievementsController::OnChallengeSucceed() {
    IncrementType(AchievementType::CHALLENGE_EVENT_COUNT, 1);
    SaveAchievementsData();
}

void AchievementsController::OnLevelChanged() {
    if (!appController)
        return;
    // Widened: a player level at the top of the range must not wrap to a negative best level.
    const std::int64_t best = static_cast<std::int64_t>(appController->GetPlayerLevel()) + 1;
    // The level counts from 0 and the achievement from 1, so level 4 is stored as 5. At INT32_MAX
    // the sum is capped and stays INT32_MAX.
    SetType(AchievementType::BEST_LEVEL, static_cast<std::int32_t>(std::min<std::int64_t>(best, INT32_MAX)));
}

void AchievementsController::OnBestScoreChanged() {
    if (appController)
        SetType(AchievementType::BEST_SCORE, appController->GetBestScore());
}

// SetType replaces the progress, so a shorter streak lowers it until the target is reached. With a
// target of 7, a streak of 5 followed by 1 leaves 1, but once 7 is stored it stays.
void AchievementsController::OnConsecutiveDaysUpdated() {
    if (daysOfPlayController)
        SetType(AchievementType::CONSECUTIVE_DAYS_OF_PLAY, daysOfPlayController->GetCurrentDaysInRow());
}

void AchievementsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("appController", appController);
    r.Field("daysOfPlayController", daysOfPlayController);
}

} // namespace sb
