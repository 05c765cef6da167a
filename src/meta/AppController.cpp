#include "src/meta/AppController.h"

#include "engine/base/Log.h"
#include "src/meta/ABFeatures.h"
#include "src/meta/ABFeaturesController.h"

#include <algorithm>
#include <limits>

namespace sb {

namespace {
bool FlagOn(const char* id) {
    return ABTests::ABFeaturesController::IsActive(id);
}
} // namespace

void AppController::Awake() {
    if (!savedDataController)
        Log::Error("AppController has no saved-data controller: progress will not be kept", this);
}

void AppController::Start() {
    Quit();
}

SavedData* AppController::Data() {
    return savedDataController ? &savedDataController->SavedData() : nullptr;
}

void AppController::Save() {
    if (savedDataController)
        savedDataController->SaveData();
}

void AppController::Quit() {
    onGameExited.Invoke();
    if (!coreGame)
        return;
    coreGame->SetCurrentLevelIdx(GetPlayerLevel(), GetCurrentLevelSeed());
    coreGame->ClearChallenge();
}

std::int32_t AppController::GetPlayerLevel() {
    SavedData* data = Data();
    if (!data)
        return 0;
    // A hand-edited count beyond 32 bits clamps instead of wrapping into a negative level.
    const std::int64_t count = data->inventory.GetCount(SavedDataTUType::LEVEL_IDX);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t AppController::GetBestScore() {
    SavedData* data = Data();
    if (!data)
        return 0;
    const std::int64_t count = data->inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
}

void AppController::IncLevel() {
    if (SavedData* data = Data())
        data->inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    GenerateNewLevelSeed();
}

void AppController::DebugNextLevel() {
    IncLevel();
    Save();
    onLevelChanged.Invoke();
    Quit();
}

std::int32_t AppController::GetCurrentLevelSeed() {
    if (FlagOn(ABFeatures::FEAT_REPLAY_SAME_LEVELS)) {
        SavedData* data = Data();
        if (!data)
            return 0;
        if (data->lastLevelSeed <= 0)
            GenerateNewLevelSeed();
        return data->lastLevelSeed;
    }
    return std::uniform_int_distribution<std::int32_t>(0, std::numeric_limits<std::int32_t>::max() -
                                                              1)(seedRandom);
}

void AppController::GenerateNewLevelSeed() {
    if (SavedData* data = Data())
        data->lastLevelSeed = std::uniform_int_distribution<std::int32_t>(
            0, std::numeric_limits<std::int32_t>::max() - 1)(seedRandom);
}

std::int64_t AppController::GetCurrencies() {
    SavedData* data = Data();
    return data ? data->inventory.GetCount(SavedDataTUType::CURRENCY) : 0;
}

void AppController::ApplyPendingCurrency() {
    WinCurrencies(pendingCurrency);
    pendingCurrency = 0;
}

void AppController::WinCurrencies(std::int64_t count) {
    if (SavedData* data = Data())
        data->inventory.AddReward(SavedDataTUType::CURRENCY, count);
    Save();
    onCurrenciesChanged.Invoke();
}

bool AppController::WasFireModeTutoSeen() {
    SavedData* data = Data();
    return data && data->fireModeTutoSeen;
}
bool AppController::WasMachineGunTutoSeen() {
    SavedData* data = Data();
    return data && data->machineGunTutoSeen;
}
bool AppController::WasEventTutoSeen() {
    SavedData* data = Data();
    return data && data->eventButtonTutoSeen;
}
void AppController::SetFireModeTutoSeen() {
    if (SavedData* data = Data())
        data->fireModeTutoSeen = true;
    Save();
}
void AppController::SetMachineGunTutoSeen() {
    if (SavedData* data = Data())
        data->machineGunTutoSeen = true;
    Save();
}
void AppController::SetEventTutoSeen() {
    if (SavedData* data = Data())
        data->eventButtonTutoSeen = true;
    Save();
}

void AppController::Rich() {
    WinCurrencies(100000);
}

void AppController::Poor() {
    if (SavedData* data = Data())
        data->inventory.SetCount(SavedDataTUType::CURRENCY, 0);
    Save();
    onCurrenciesChanged.Invoke();
}

void AppController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("coreGame", coreGame);
    r.Field("savedDataController", savedDataController);
    r.Field("onGameExited", onGameExited);
    r.Field("onLevelCleared", onLevelCleared);
    r.Field("onLevelChanged", onLevelChanged);
    r.Field("onBestScoreChanged", onBestScoreChanged);
    r.Field("onCurrenciesChanged", onCurrenciesChanged);
    r.Field("onCohortChanged", onCohortChanged);
    r.State("showMapNextTime", showMapNextTime);
    r.State("PendingCurrency", pendingCurrency);
    r.State("PendingCurrencyDoubled", pendingCurrencyDoubled);
}

} // namespace sb
