#pragma once

#include "engine/base/Event.h"
#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "src/core/CoreController.h"
#include "src/persistence/SavedDataController.h"

#include <cstdint>
#include <functional>
#include <random>

namespace sb {

// Turns single runs of the core game into a career: tells the core controller which level to
// prepare and with which seed, starts, restarts and abandons runs, and records what the runs
// earn (level won, best score, currency) in the saved record.
class AppController : public Component {
    SB_OBJECT(AppController, Component)
public:
    // --- authored references
    Ref<CoreController> coreGame;
    Ref<SavedDataController> savedDataController;

    // --- events
    GameEvent<> onGameExited;
    GameEvent<> onLevelCleared;
    GameEvent<> onLevelChanged;
    GameEvent<> onBestScoreChanged;
    GameEvent<> onCurrenciesChanged;
    GameEvent<> onCohortChanged;

    // --- flow
    // Back to the menu: the player's level prepared with its seed and no challenge.
    void Quit();

    // --- progress
    std::int32_t GetPlayerLevel();
    std::int32_t GetBestScore();
    // Level + 1 and a new seed; does not save.
    void IncLevel();
    void DebugNextLevel();

    // --- currency
    std::int64_t GetCurrencies();
    std::int32_t PendingCurrency() const { return pendingCurrency; }
    bool PendingCurrencyDoubled() const { return pendingCurrencyDoubled; }
    void ApplyPendingCurrency();

    // --- tutorials
    bool WasFireModeTutoSeen();
    bool WasMachineGunTutoSeen();
    bool WasEventTutoSeen();
    void SetFireModeTutoSeen();
    void SetMachineGunTutoSeen();
    void SetEventTutoSeen();

    // --- debug
    void Rich();
    void Poor();

    // The record, or none without a saved-data controller.
    SavedData* Data();
    void Save();

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::int32_t GetCurrentLevelSeed();
    void GenerateNewLevelSeed();
    void WinCurrencies(std::int64_t count);

    std::mt19937 seedRandom{std::random_device{}()};
    bool showMapNextTime = false;
    std::int32_t pendingCurrency = 0;
    bool pendingCurrencyDoubled = false;
};

} // namespace sb
