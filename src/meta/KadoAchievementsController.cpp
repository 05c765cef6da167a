/*
 * Keeps the achievement counters in step with play. ListenToEvents hooks the handlers to the core
 * game, the app controller and the days-of-play controller. The handlers then feed achievement
 * types through IncrementType, for things that add up, or SetType, for values read whole from
 * their source. The counters sit in the app's saved data, reached through appController, which
 * also does the saving. Both controller references may be null, and the work that depends on a
 * null one is skipped.
 */
#include "src/meta/KadoAchievementsController.h"

#include "src/meta/AppController.h"

namespace sb {

// The pointer leads into the app's SavedData, not to a copy. It is null without an appController
// or when that has no data, so callers must check it.
AchievementsData* KadoAchievementsController::GetAchievementsData() {
    SavedData* data = appController ? appController->Data() : nullptr;
    return data ? &data->achievements : nullptr;
}

void KadoAchievementsController::SaveAchievementsData() {
    if (appController)
        appController->Save();
}

void KadoAchievementsController::MarkAchievementsDataDirty() {
    if (appController)
        appController->MarkDirty();
}

void KadoAchievementsController::ListenToEvents() {
    const Ref<KadoAchievementsController> self(this);
    // Wraps a handler without arguments as a listener. The reference is tested when the event
    // fires, not when it is bound, so a listener that finds it empty does nothing.
    auto bind = [self](void (KadoAchievementsController::*handler)()) {
        return [self, handler] {
            if (self)
                ((*self).*handler)();
        };
    };
    // The core game is looked up once, here: if coreGame is null at this moment, none of its
    // events are heard.
    if (CoreController* core = appController ? appController->coreGame.Get() : nullptr) {
        core->onSectionStarted.AddListener(bind(&KadoAchievementsController::OnSectionStarted));
        core->onSectionEnded.AddListener(bind(&KadoAchievementsController::OnSectionEnded));
        core->onGameOver.AddListener(bind(&KadoAchievementsController::OnGameOver));
        core->onThrowBall.AddListener(bind(&KadoAchievementsController::OnThrowBall));
        core->onThrowExtraBall.AddListener(bind(&KadoAchievementsController::OnThrowExtraBall));
        core->onGameContinued.AddListener(bind(&KadoAchievementsController::OnGameContinued));
        // This event passes the challenge along, which bind cannot accept, so it gets a lambda
        // that drops the argument.
        core->onChallengeSucceed.AddListener([self](const std::shared_ptr<ChallengeDef>&) {
            if (self)
                self->OnChallengeSucceed();
        });
    }
    if (appController) {
        appController->onLevelChanged.AddListener(bind(&KadoAchievementsController::OnLevelChanged));
        appController->onBestScoreChanged.AddListener(bind(&KadoAchievementsController::OnBestScoreChanged));
    }
    if (daysOfPlayController)
        daysOfPlayController->onConsecutivesDaysUpdated.AddListener(
            bind(&KadoAchievementsController::OnConsecutiveDaysUpdated));
}

void KadoAchievementsController::Start() {
    Super::Start();
    // Events only tell of later changes, so the values known at launch are set here first.
    if (daysOfPlayController)
        SetType(KadoAchievementType::CONSECUTIVE_DAYS_OF_PLAY, daysOfPlayController->GetCurrentDaysInRow());
    if (appController) {
        SetType(KadoAchievementType::BEST_SCORE, appController->GetBestScore());
        OnLevelChanged();
    }
    // A launch is not a challenge won: CHALLENGE_EVENT_COUNT only moves when a challenge run succeeds.
}

void KadoAchievementsController::OnSectionStarted() {
    CoreController* core = appController ? appController->coreGame.Get() : nullptr;
    // Index 0 is the first section, so the days are refreshed when a run begins and not at its
    // later sections.
    if (core && core->CurrentSectionIdx() == 0 && daysOfPlayController)
        daysOfPlayController->RefreshNow();
}

void KadoAchievementsController::OnSectionEnded() {
    CoreController* core = appController ? appController->coreGame.Get() : nullptr;
    if (!core)
        return;
    // Only the last section completes a game: with 5 sections, index 4 counts (4 + 1 == 5) and
    // index 3 does not. ForceLevelWinOnSectionEnd makes the end of any section count.
    if (core->CurrentSectionIdx() + 1 == core->GetLevelSectionCount() || core->ForceLevelWinOnSectionEnd) {
        IncrementType(KadoAchievementType::TOTAL_GAME_COUNT, 1);
        SaveAchievementsData();
    }
}

// The end of a game, a second chance and a challenge won are moments of their own: written at once.
void KadoAchievementsController::OnGameOver() {
    IncrementType(KadoAchievementType::TOTAL_GAME_COUNT, 1);
    SaveAchievementsData();
}
// Throws are counted without calling SaveAchievementsData, unlike the handlers for the end of a
// game.
void KadoAchievementsController::OnThrowBall() {
    IncrementType(KadoAchievementType::TOTAL_BALLS_LAUNCHED, 1);
}
void KadoAchievementsController::OnThrowExtraBall() {
    IncrementType(KadoAchievementType::TOTAL_EXTRA_BALLS_LAUNCHED, 1);
}
void KadoAchievementsController::OnGameContinued() {
    IncrementType(KadoAchievementType::SECOND_CHANCES_USED, 1);
    SaveAchievementsData();
}
void KadoAchievementsController::OnChallengeSucceed() {
    IncrementType(KadoAchievementType::CHALLENGE_EVENT_COUNT, 1);
    SaveAchievementsData();
}

void KadoAchievementsController::OnLevelChanged() {
    if (!appController)
        return;
    // Widened: a player level at the top of the range must not wrap to a negative best level.
    const std::int64_t best = static_cast<std::int64_t>(appController->GetPlayerLevel()) + 1;
    // The best level is the player level plus one: 0 is stored as 1, and 2147483647 stays
    // 2147483647 after the clamp.
    SetType(KadoAchievementType::BEST_LEVEL,
            static_cast<std::int32_t>(std::min<std::int64_t>(best, INT32_MAX)));
}

void KadoAchievementsController::OnBestScoreChanged() {
    if (appController)
        SetType(KadoAchievementType::BEST_SCORE, appController->GetBestScore());
}

void KadoAchievementsController::OnConsecutiveDaysUpdated() {
    if (daysOfPlayController)
        SetType(KadoAchievementType::CONSECUTIVE_DAYS_OF_PLAY, daysOfPlayController->GetCurrentDaysInRow());
}

void KadoAchievementsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("appController", appController);
    r.Field("daysOfPlayController", daysOfPlayController);
}

} // namespace sb
