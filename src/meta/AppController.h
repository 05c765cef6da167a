#pragma once

#include "engine/base/Event.h"
#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "src/ambiance/CannonSkinsSource.h"
#include "src/ambiance/SkinBase.h"
#include "src/capture/CreativeDefSource.h"
#include "src/core/CoreController.h"
#include "src/meta/MetaDef.h"
#include "src/persistence/SavedDataController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sb {

class AmbianceController;
class ChallengeEventsController;
class AchievementsController;
class SocialController;
struct AchievementDef;

// Turns single runs of the core game into a career: tells the core controller which level to
// prepare and with which seed, starts, restarts and abandons runs, records what the runs earn
// (level won, best score, currency) in the saved record, and owns the skin rules.
class AppController : public Component, public CannonSkinsSource, public CreativeDefSource {
    SB_OBJECT(AppController, Component)
public:
    std::vector<AssetRef<CannonSkinDef>> CannonSkinsToDraw() const override;
    const CreativeAppDef* CreativeDef() const override;

    // --- authored references
    Ref<CoreController> coreGame;
    Ref<SavedDataController> savedDataController;
    Ref<SocialController> socialController;
    Ref<AchievementsController> achievementsController;
    AssetRef<MetaDef> metaDef;
    Ref<ChallengeEventsController> challengeEventsController;

    // --- events
    GameEvent<> onGameExited;
    GameEvent<> onLevelCleared;
    GameEvent<> onLevelChanged;
    GameEvent<> onBestScoreChanged;
    GameEvent<> onCurrenciesChanged;
    GameEvent<> onSkinChanged;
    GameEvent<> onCannonSkinChanged;
    GameEvent<const AssetRef<CannonSkinDef>&> onNewCannonSkinUnlocked;
    GameEvent<const AssetRef<AmbianceSkinDef>&> onNewAmbianceSkinUnlocked;
    GameEvent<> onNewSkinsListChanged;
    GameEvent<> onCohortChanged;

    // --- flow
    void Go();
    void Restart();
    // Back to the menu: the player's level prepared with its seed and no challenge.
    void Quit();
    bool TryStartCurrentEvent();
    // Scripts, tests and the playtest bot: every level is prepared with seed 0 from now on, and the
    // level warming up is prepared again with it, so the same layout comes back on every run.
    void FixSeeds();
    bool SeedsFixed() const { return seedsFixed; }

    // --- progress
    std::int32_t GetPlayerLevel();
    std::int32_t GetBestScore();
    // Level + 1 and a new seed; does not save.
    void IncLevel();
    void DebugNextLevel();

    // --- saga map
    void SetSagaLevelAmbiance();
    bool CheckShouldShowMap();
    bool ShouldShowMap() const { return showMapNextTime; }
    void MapShown() { showMapNextTime = false; }

    // --- currency
    std::int64_t GetCurrencies();
    std::int32_t PendingCurrency() const { return pendingCurrency; }
    bool PendingCurrencyDoubled() const { return pendingCurrencyDoubled; }
    void ApplyPendingCurrency();
    bool CanDoublePendingCurrency();
    void DoublePendingCurrency(std::function<void(bool)> result);

    // --- skins
    bool IsSkinAvailable(const SkinBase* skin);
    bool IsSkinUnlocked(const SkinBase* skin);
    bool WasSkinPurchased(const SkinBase* skin);
    void GetSkinUnlockCompletionData(const SkinBase* skin, std::int32_t& currentValue,
                                     std::int32_t& targetValue);
    std::int32_t GetTotalSkinsCount();
    std::int32_t GetUnlockedSkinsCount();
    const std::vector<AssetRef<CannonSkinDef>>& GetCannonsSkinsList();
    bool IsNew(const CannonSkinDef* skin) const;
    bool IsNew(const AmbianceSkinDef* skin) const;
    bool HasNewCannonSkin() const { return !newCannonsSkin.empty(); }
    bool HasNewAmbianceSkin() const { return !newAmbiancesSkins.empty(); }
    // New ambiance skins carry no badge of their own.
    bool HasAnyNewSkin() const { return HasNewCannonSkin(); }
    bool HasAnythingNew() const { return HasNewCannonSkin(); }
    void ClearNewCannonSkins();
    void ClearNewAmbiancesSkins();
    bool PurchaseSkin(const SkinBase* skin);
    void SetCannonSkin(const AssetRef<CannonSkinDef>& def);
    bool IsCurrentCannonSkin(const CannonSkinDef* def);
    void SetAmbianceSkin(const AssetRef<AmbianceSkinDef>& def);
    void SetRandomAmbiance();
    bool IsCurrentAmbianceSkin(const AmbianceSkinDef* def);
    void UpdateRandomAmbiancePool();
    void InitCannonSkin();
    void InitAmbianceSkin();
    const AssetRef<CannonSkinDef>& CurrentCannonSkin() const { return currentCannonSkin; }
    const std::vector<AssetRef<CannonSkinDef>>& NewCannonsSkin() const { return newCannonsSkin; }
    const std::vector<AssetRef<AmbianceSkinDef>>& NewAmbiancesSkins() const { return newAmbiancesSkins; }

    // --- challenges and tutorials
    void OnChallengeComplete(const std::shared_ptr<Asset>& challenge);
    bool WasFireModeTutoSeen();
    bool WasMachineGunTutoSeen();
    bool WasEventTutoSeen();
    void SetFireModeTutoSeen();
    void SetMachineGunTutoSeen();
    void SetEventTutoSeen();

    // --- debug and tests
    void ResetData();
    void Rich();
    void Poor();
    void TestRewarded();
    // Debug: the run wins what a level's currency section pays, as if it had one.
    void TestWinCurrency();
    // None clears the forced cohort.
    void SetPlayerCohort(const std::optional<std::string>& cohort);
    void UnlockAllAchievements();

    // The record, or none without a saved-data controller.
    SavedData* Data();
    // A moment that matters: the record is written now, off the frame.
    void Save();
    // A change that can wait: written within a second, or with the next save.
    void MarkDirty();

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Handlers of the core controller's and the achievements' events.
    void OnSectionEnded();
    void OnGameOver();
    void OnGameStarted();
    void OnWinCurrency(std::int32_t count);
    void OnAchievementDone(const AchievementDef& achievement);
    void OnScore();

    std::int32_t GetCurrentLevelSeed();
    void GenerateNewLevelSeed();
    std::int32_t DrawSeed();
    void WinCurrencies(std::int64_t count);
    const AchievementDef* FindAchievement(const SkinBase& skin) const;
    AmbianceController* Ambiance() const;
    void Subscribe();
    void SanitizeRecord();

    AssetRef<CannonSkinDef> currentCannonSkin;
    std::vector<AssetRef<CannonSkinDef>> newCannonsSkin;
    std::vector<AssetRef<AmbianceSkinDef>> newAmbiancesSkins;
    std::mt19937 seedRandom{std::random_device{}()};
    bool showMapNextTime = false;
    bool seedsFixed = false;
    bool prepared = false;
    std::int32_t pendingCurrency = 0;
    bool pendingCurrencyDoubled = false;
};

} // namespace sb
