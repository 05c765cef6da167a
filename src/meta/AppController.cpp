/*
 * Connects the core game with the saved record: it picks the level and seed to play, stores
 * levels, scores, currency and skins, and raises events when they change. Awake subscribes to the
 * core and the achievements; Start repairs the record, applies the skins and warms up the first
 * level through Quit. A won level goes through OnSectionEnded, which updates and saves the record
 * before it announces the new level; the next Restart or Quit loads it. Currency won during a run
 * waits in pendingCurrency until ApplyPendingCurrency adds it to the inventory. Without a record,
 * getters fall back to defaults and changes to it are skipped.
 */
#include "src/meta/AppController.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "src/ambiance/AmbianceController.h"
#include "src/meta/AchievementsController.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/meta/SocialController.h"
#include "src/persistence/PersistentDataUtils.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>

namespace sb {

namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

bool FlagOn(const char* id) {
    return ABTests::ABFeaturesController::IsActive(id);
}

// Brings a 64-bit record count into the range from 0 to Int32Max: -5 becomes 0 and 3000000000
// becomes 2147483647.
std::int32_t ToInt32(std::int64_t count) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, Int32Max));
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int32_t out;
    // The builtin returns true when the sum does not fit. That takes two numbers of the same sign,
    // so the sign of b tells which limit was passed: 2147483000 + 1000 gives 2147483647.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? Int32Max : std::numeric_limits<std::int32_t>::min();
    return out;
}

} // namespace

// --- start-up

void AppController::Awake() {
    Application::SetTargetFrameRate(60);
    if (!savedDataController)
        Log::Error("AppController has no saved-data controller: progress will not be kept", this);
    // Subscribed on creation so these handlers run before those added on a first frame.
    Subscribe();
}

void AppController::Subscribe() {
    // The listeners hold this reference and test it on every call, so an event does nothing once
    // the controller can no longer be reached.
    const Ref<AppController> self(this);
    auto bind = [self](void (AppController::*handler)()) {
        return [self, handler] {
            if (self)
                ((*self).*handler)();
        };
    };
    if (CoreController* core = coreGame.Get()) {
        core->onSectionEnded.AddListener(bind(&AppController::OnSectionEnded));
        core->onGameOver.AddListener(bind(&AppController::OnGameOver));
        core->onChallengeSucceed.AddListener([self](std::shared_ptr<ChallengeDef> challenge) {
            if (self)
                self->OnChallengeComplete(challenge);
        });
        core->onGameStarted.AddListener(bind(&AppController::OnGameStarted));
        core->onWinCurrency.AddListener([self](std::int32_t count) {
            if (self)
                self->OnWinCurrency(count);
        });
    }
    if (achievementsController)
        achievementsController->onAchievementDone.AddListener([self](const AchievementDef& achievement) {
            if (self)
                self->OnAchievementDone(achievement);
        });
}

// The order matters. The record is repaired before anything reads it, and the skins are applied
// before Quit warms up the level. The prepared flag comes last because FixSeeds reads it to know
// whether that first warm-up has already happened.
void AppController::Start() {
    SanitizeRecord();
    InitCannonSkin();
    InitAmbianceSkin();
    if (AmbianceController* ambiance = Ambiance())
        ambiance->UpdateAmbiance(GetPlayerLevel());
    Quit();
    prepared = true;
}

// Counts that no play can produce (an edited or damaged file) are brought back in range, said in the
// log and saved, instead of turning into negative levels or debts.
void AppController::SanitizeRecord() {
    SavedData* data = Data();
    if (!data)
        return;
    bool changed = false;
    const std::pair<const SavedDataTUType*, const char*> counts[] = {
        {&SavedDataTUType::LEVEL_IDX, "player level"},
        {&SavedDataTUType::BEST_SCORE_DEFAULT, "best score"},
        {&SavedDataTUType::CURRENCY, "currency"},
    };
    for (const auto& [type, what] : counts) {
        const std::int64_t count = data->inventory.GetCount(*type);
        // The type is recognised by its address, which works because the table holds pointers to
        // the constants themselves. Currency uses the full 64-bit range, so only a negative amount
        // is corrected; level and best score must also fit 32 bits because the getters return
        // that.
        const std::int64_t limit =
            type == &SavedDataTUType::CURRENCY ? std::numeric_limits<std::int64_t>::max() : Int32Max;
        if (count < 0 || count > limit) {
            // A level of -3 becomes 0, and a level of 3000000000 becomes 2147483647.
            const std::int64_t fixed = count < 0 ? 0 : limit;
            Log::Warning(fmt::format("The saved {} {} is out of range; using {}", what, count, fixed), this);
            data->inventory.SetCount(*type, fixed);
            changed = true;
        }
    }
    if (changed)
        Save();
}

// --- record

SavedData* AppController::Data() {
    // Points into the saved-data controller's own record, so changes made through it are changes
    // to the record itself. Callers must handle null.
    return savedDataController ? &savedDataController->SavedData() : nullptr;
}

void AppController::Save() {
    if (savedDataController)
        savedDataController->RequestSave();
}

void AppController::MarkDirty() {
    if (savedDataController)
        savedDataController->SetDirty();
}

AmbianceController* AppController::Ambiance() const {
    return AmbianceController::Instance();
}

// --- flow

void AppController::Go() {
    if (coreGame)
        coreGame->Go();
}

// Prepares the player's level and starts it at once. Unlike Quit it neither raises onGameExited
// nor clears a running challenge.
void AppController::Restart() {
    if (!coreGame)
        return;
    coreGame->SetCurrentLevelIdx(GetPlayerLevel(), GetCurrentLevelSeed());
    SetSagaLevelAmbiance();
    coreGame->Warmup();
    coreGame->Go();
}

// Returns to the warm-up of the player's level. The exit event is raised even without a core game,
// and the challenge is cleared before Warmup so that the warm-up belongs to the career.
void AppController::Quit() {
    onGameExited.Invoke();
    if (!coreGame)
        return;
    // Level and seed are set before Warmup. Unless a seed is fixed or kept, each pass through here
    // draws a new one.
    coreGame->SetCurrentLevelIdx(GetPlayerLevel(), GetCurrentLevelSeed());
    SetSagaLevelAmbiance();
    coreGame->ClearChallenge();
    coreGame->Warmup();
}

void AppController::FixSeeds() {
    seedsFixed = true;
    CoreController* core = coreGame.Get();
    // Before the first frame the warm-up is still to come, and it will read the fixed seed.
    if (!prepared || !core || core->CurrentState() != GameState::WARMUP)
        return;
    // Takes the level the core is showing, which need not be the player's. The seed is 0 here
    // because seedsFixed was set above.
    core->SetCurrentLevelIdx(core->CurrentLevelIdx(), GetCurrentLevelSeed());
    core->Warmup();
}

// False means that nothing was started. The player's level is left alone, as challenge runs are
// played outside the career.
bool AppController::TryStartCurrentEvent() {
    if (!coreGame || !challengeEventsController || !challengeEventsController->CanStartCurrentEvent())
        return false;
    coreGame->StartChallenge(challengeEventsController->CurrentEventChallenge().Shared());
    return true;
}

// --- progress

std::int32_t AppController::GetPlayerLevel() {
    SavedData* data = Data();
    return data ? ToInt32(data->inventory.GetCount(SavedDataTUType::LEVEL_IDX)) : 0;
}

std::int32_t AppController::GetBestScore() {
    SavedData* data = Data();
    return data ? ToInt32(data->inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT)) : 0;
}

// Changes the record only; callers save and raise onLevelChanged. At Int32Max the level stays put,
// but a new seed is drawn all the same.
void AppController::IncLevel() {
    if (SavedData* data = Data())
        if (data->inventory.GetCount(SavedDataTUType::LEVEL_IDX) < Int32Max)
            data->inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    GenerateNewLevelSeed();
}

void AppController::DebugNextLevel() {
    IncLevel();
    Save();
    // The event goes out before the pool is rebuilt: its achievement listener may reach a
    // best-level target, and a skin unlocked that way should already be in the pool.
    onLevelChanged.Invoke();
    UpdateRandomAmbiancePool();
    Quit();
}

std::int32_t AppController::DrawSeed() {
    // Both ends are included, so the result lies between 0 and 2147483646 and is never negative.
    return std::uniform_int_distribution<std::int32_t>(0, Int32Max - 1)(seedRandom);
}

// Fixed seeds come first and give 0. With the replay feature on, the seed in the record is used
// again, so a retry has the same layout until IncLevel draws another. Otherwise each call returns
// a new seed, and a caller that needs the same one twice has to keep it.
std::int32_t AppController::GetCurrentLevelSeed() {
    if (seedsFixed)
        return 0;
    if (FlagOn(ABFeatures::FEAT_REPLAY_SAME_LEVELS)) {
        SavedData* data = Data();
        if (!data)
            return DrawSeed();
        // Zero or less counts as no seed kept yet.
        if (data->lastLevelSeed <= 0)
            GenerateNewLevelSeed();
        return data->lastLevelSeed;
    }
    return DrawSeed();
}

void AppController::GenerateNewLevelSeed() {
    if (SavedData* data = Data())
        data->lastLevelSeed = DrawSeed();
}

void AppController::OnSectionEnded() {
    CoreController* core = coreGame.Get();
    if (!core)
        return;
    // Every section's end writes what the shots counted since the last write.
    if (core->CurrentSectionIdx() + 1 != core->GetLevelSectionCount() && !core->ForceLevelWinOnSectionEnd) {
        Save();
        return;
    }
    // Raised for challenge runs too, so listeners cannot take it as a sign that the player's level
    // went up.
    onLevelCleared.Invoke();
    // Challenge runs do not advance the career.
    if (core->CurrentChallenge()) {
        Save();
        return;
    }
    // OnScore runs before Save because its best-score event also moves achievement counters, and
    // one write then holds level, score and counters. onLevelChanged follows, when GetPlayerLevel
    // already returns the new level. The pool comes last, as that event can unlock skins.
    IncLevel();
    OnScore();
    Save();
    onLevelChanged.Invoke();
    UpdateRandomAmbiancePool();
}

void AppController::OnGameOver() {
    OnScore();
    Save();
}

void AppController::OnScore() {
    if (!coreGame)
        return;
    const std::int32_t score = coreGame->Score();
    // Strictly greater: repeating the best score raises no event. The leaderboard below gets the
    // score of every finished run, best or not.
    if (score > GetBestScore()) {
        // The record is updated before the event because listeners read the value back through
        // GetBestScore.
        if (SavedData* data = Data())
            data->inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, score);
        onBestScoreChanged.Invoke();
    }
    if (socialController)
        socialController->ReportScoreToLeaderboard(score, LeaderboardAppId::DEFAULT);
}

// Each run starts with nothing pending and may be doubled once. Currency that was not applied
// before this point is dropped.
void AppController::OnGameStarted() {
    pendingCurrency = 0;
    pendingCurrencyDoubled = false;
}

void AppController::OnWinCurrency(std::int32_t count) {
    pendingCurrency = SaturatingAdd(pendingCurrency, count);
}

// --- saga map

void AppController::SetSagaLevelAmbiance() {
    if (!FlagOn(ABFeatures::FEAT_SAGA_MAP) || !metaDef)
        return;
    const SagaMapZoneDef* zone = metaDef->GetSagaZoneOfLevel(GetPlayerLevel());
    // A level outside every zone keeps the ambiance that is already showing.
    if (!zone) {
        Log::Warning("No saga zone for level " + std::to_string(GetPlayerLevel()), this);
        return;
    }
    if (AmbianceController* ambiance = Ambiance())
        ambiance->ForceAmbiancesSkin(zone->ambianceSkin);
}

// Decides whether the map is shown and keeps the answer in showMapNextTime. The always-on feature
// and a running challenge win over the zone comparison, which is only reached without them.
bool AppController::CheckShouldShowMap() {
    showMapNextTime = false;
    bool show = false;
    if (FlagOn(ABFeatures::FEAT_SAGA_MAP_COME_BACK_ALWAYS) || (coreGame && coreGame->CurrentChallenge())) {
        show = true;
    } else if (FlagOn(ABFeatures::FEAT_SAGA_MAP_COME_BACK_MAP_CHANGE) && metaDef) {
        const std::int32_t level = GetPlayerLevel();
        // Expects the level to have been raised already. If levels 9 and 10 lie in different
        // zones, a player who has just reached 10 sees the map. Zones are compared by address.
        show = metaDef->GetSagaZoneOfLevel(level - 1) != metaDef->GetSagaZoneOfLevel(level);
    }
    showMapNextTime = show;
    return show;
}

// --- currency

std::int64_t AppController::GetCurrencies() {
    SavedData* data = Data();
    return data ? data->inventory.GetCount(SavedDataTUType::CURRENCY) : 0;
}

void AppController::ApplyPendingCurrency() {
    // WinCurrencies saves and raises onCurrenciesChanged before the pending amount is zeroed, so
    // its listeners still see the old value in pendingCurrency. Once zeroed, a second call adds
    // nothing.
    WinCurrencies(pendingCurrency);
    pendingCurrency = 0;
}

void AppController::WinCurrencies(std::int64_t count) {
    if (SavedData* data = Data())
        data->inventory.AddReward(SavedDataTUType::CURRENCY, count);
    Save();
    onCurrenciesChanged.Invoke();
}

// Needs both currency features, a run that has not been doubled yet, and a rewarded video ready to
// show.
bool AppController::CanDoublePendingCurrency() {
    if (!FlagOn(ABFeatures::FEAT_CURRENCIES) || !FlagOn(ABFeatures::FEAT_CURRENCIES_DOUBLE) ||
        pendingCurrencyDoubled)
        return false;
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    return sdk && sdk->IsRewardedVideoAvailable(true);
}

void AppController::DoublePendingCurrency(std::function<void(bool)> result) {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    if (!sdk) {
        // Without an SDK the caller gets its answer at once, before this method returns. Otherwise
        // it comes from the video's callback.
        if (result)
            result(false);
        return;
    }
    const Ref<AppController> self(this);
    sdk->ShowRewardedVideo(
        [self, result = std::move(result)](bool watched) {
            // The controller may be gone by the time the video ends. The amount is then left
            // alone, but the caller is still told false.
            const bool doubled = watched && self;
            if (doubled) {
                // Doubles what is pending when the video ends, not when it was requested: 250
                // becomes 500, and 1500000000 stops at 2147483647.
                self->pendingCurrency = SaturatingAdd(self->pendingCurrency, self->pendingCurrency);
                self->pendingCurrencyDoubled = true;
            }
            if (result)
                result(doubled);
        },
        std::string("double_pending_currency"));
}

// --- skins

const AchievementDef* AppController::FindAchievement(const SkinBase& skin) const {
    // Null covers both a missing achievements controller and an id that no achievement has.
    return achievementsController ? achievementsController->GetAchievementDef(skin.unlockAchievementId)
                                  : nullptr;
}

// Says whether a skin is offered at all, not whether it is unlocked. Null and skins not tied to a
// feature are offered to everyone; a tied skin is withheld when there is no feature controller to
// ask.
bool AppController::IsSkinAvailable(const SkinBase* skin) {
    if (!skin || skin->featureOnly.empty())
        return true;
    ABTests::ABFeaturesController* features = ABTests::ABFeaturesController::Instance();
    return features && features->IsFeatureActive(skin->featureOnly, true);
}

// Purchases are stored by skin name, so renaming a skin asset makes an earlier purchase
// unrecognisable.
bool AppController::WasSkinPurchased(const SkinBase* skin) {
    SavedData* data = Data();
    return skin && data &&
           std::find(data->purchasedSkins.begin(), data->purchasedSkins.end(), skin->Name()) !=
               data->purchasedSkins.end();
}

// A purchase decides first, then the achievement, and the price only when no achievement is named.
// A skin with no achievement is open at cost 0 and locked at cost 500 until bought; one tied to a
// target of 10 opens at progress 10, whatever its price.
bool AppController::IsSkinUnlocked(const SkinBase* skin) {
    if (!skin)
        return true; // the random-ambiance slot
    if (WasSkinPurchased(skin))
        return true;
    if (skin->unlockAchievementId.empty())
        return skin->purchaseCost == 0;
    if (const AchievementDef* achievement = FindAchievement(*skin)) {
        // Passing false keeps this a pure question: no empty state is added to the record. An
        // achievement without a state counts as not done.
        const AchievementState* state = achievementsController->GetState(*achievement, false);
        return state && AchievementsController::IsDone(*achievement, *state);
    }
    Log::Error(fmt::format("Skin {} is linked to undefined achievement id {}. Will never be unlocked.",
                           skin->Name(), skin->unlockAchievementId),
               this);
    return false;
}

void AppController::GetSkinUnlockCompletionData(const SkinBase* skin, std::int32_t& currentValue,
                                                std::int32_t& targetValue) {
    currentValue = targetValue = 0;
    if (!skin)
        return;
    // A skin without an achievement is a single step: 1 of 1 once bought, otherwise 0 of 1. With
    // an achievement the counter is shown, for example 12 of 50.
    if (skin->unlockAchievementId.empty()) {
        targetValue = 1;
        currentValue = WasSkinPurchased(skin) ? 1 : 0;
        return;
    }
    if (const AchievementDef* achievement = FindAchievement(*skin)) {
        targetValue = achievement->targetCount;
        const AchievementState* state = achievementsController->GetState(*achievement, false);
        currentValue = state ? state->progress : 0;
        return;
    }
    Log::Error(fmt::format("Skin {} is linked to undefined achievement id {}. Will never be unlocked.",
                           skin->Name(), skin->unlockAchievementId),
               this);
}

const std::vector<AssetRef<CannonSkinDef>>& AppController::GetCannonsSkinsList() {
    // The method returns a reference, so the empty list has to outlive the call.
    static const std::vector<AssetRef<CannonSkinDef>> none;
    const MetaDef* def = metaDef.Get();
    if (!def)
        return none;
    return FlagOn(ABFeatures::FEAT_LESS_SKINS) ? def->cannonSkinsLess : def->cannonSkins;
}

// An empty list entry counts as one here and in GetUnlockedSkinsCount, because null stands for the
// random-ambiance slot.
std::int32_t AppController::GetTotalSkinsCount() {
    std::int32_t count = 0;
    if (metaDef)
        for (const AssetRef<AmbianceSkinDef>& skin : metaDef->ambiancesSkins)
            count += IsSkinAvailable(skin.Get()) ? 1 : 0;
    for (const AssetRef<CannonSkinDef>& skin : GetCannonsSkinsList())
        count += IsSkinAvailable(skin.Get()) ? 1 : 0;
    return count;
}

std::int32_t AppController::GetUnlockedSkinsCount() {
    std::int32_t count = 0;
    if (metaDef)
        for (const AssetRef<AmbianceSkinDef>& skin : metaDef->ambiancesSkins)
            count += IsSkinUnlocked(skin.Get()) ? 1 : 0;
    for (const AssetRef<CannonSkinDef>& skin : GetCannonsSkinsList())
        count += IsSkinUnlocked(skin.Get()) ? 1 : 0;
    return count;
}

bool AppController::IsNew(const CannonSkinDef* skin) const {
    return std::any_of(newCannonsSkin.begin(), newCannonsSkin.end(),
                       [&](const auto& s) { return s.Get() == skin; });
}

bool AppController::IsNew(const AmbianceSkinDef* skin) const {
    return std::any_of(newAmbiancesSkins.begin(), newAmbiancesSkins.end(),
                       [&](const auto& s) { return s.Get() == skin; });
}

void AppController::ClearNewCannonSkins() {
    newCannonsSkin.clear();
    onNewSkinsListChanged.Invoke();
}

void AppController::ClearNewAmbiancesSkins() {
    newAmbiancesSkins.clear();
    onNewSkinsListChanged.Invoke();
}

// Buys a skin without selecting it. It returns false, with the purchase list untouched, for a null
// skin, a missing record, a negative price or a cost that cannot be paid.
bool AppController::PurchaseSkin(const SkinBase* skin) {
    SavedData* data = Data();
    if (!skin || !data)
        return false;
    // A negative price would pay the player for taking the skin.
    if (skin->purchaseCost < 0) {
        Log::Error(fmt::format("Skin {} has a negative price and cannot be bought", skin->Name()), this);
        return false;
    }
    // The payment comes before the skin is added, so a refused payment never leaves a purchase
    // behind.
    if (!data->inventory.PayCost(SavedDataTU(SavedDataTUCategory::CURRENCY, "", skin->purchaseCost)))
        return false;
    data->purchasedSkins.push_back(skin->Name());
    // Payment and purchase go into the same save, and listeners hear of them only afterwards.
    Save();
    onSkinChanged.Invoke();
    onCurrenciesChanged.Invoke();
    return true;
}

void AppController::SetCannonSkin(const AssetRef<CannonSkinDef>& def) {
    if (!def) {
        Log::Error("Can not set null canon skin (and random canon skin not implemented)", this);
        return;
    }
    // A locked skin is ignored without a message, and the current one stays.
    if (!IsSkinUnlocked(def.Get()))
        return;
    // Set before the events at the end, because listeners read the current skin back; analytics
    // takes its name from there.
    currentCannonSkin = def;
    if (coreGame)
        coreGame->SetCannonPrefab(def->prefab);
    if (AmbianceController* ambiance = Ambiance())
        ambiance->ForceCannonSkin(def);
    if (SavedData* data = Data())
        data->cannonSkin = def->Name();
    Save();
    onCannonSkinChanged.Invoke();
    onSkinChanged.Invoke();
}

// Compares with the name in the record, not with currentCannonSkin. The two differ while
// InitCannonSkin's fallback is in use.
bool AppController::IsCurrentCannonSkin(const CannonSkinDef* def) {
    SavedData* data = Data();
    return def && data && def->Name() == data->cannonSkin;
}

void AppController::SetAmbianceSkin(const AssetRef<AmbianceSkinDef>& def) {
    // Null is a valid choice here and selects the random ambiance, unlike in SetCannonSkin.
    if (!def) {
        SetRandomAmbiance();
        return;
    }
    if (!IsSkinUnlocked(def.Get()))
        return;
    if (AmbianceController* ambiance = Ambiance())
        ambiance->ForceAmbiancesSkin(def);
    if (SavedData* data = Data())
        data->ambianceSkin = def->Name();
    Save();
    onSkinChanged.Invoke();
}

void AppController::SetRandomAmbiance() {
    // The pool is brought up to date first, so the random choice covers the skins unlocked by now.
    UpdateRandomAmbiancePool();
    if (AmbianceController* ambiance = Ambiance())
        ambiance->ForceRandomAmbiancePool();
    // An empty name is how the record says random; IsCurrentAmbianceSkin reads it that way.
    if (SavedData* data = Data())
        data->ambianceSkin.clear();
    Save();
    onSkinChanged.Invoke();
}

bool AppController::IsCurrentAmbianceSkin(const AmbianceSkinDef* def) {
    SavedData* data = Data();
    if (!data)
        return false;
    // A null definition asks whether the random ambiance is selected.
    return def ? def->Name() == data->ambianceSkin : data->ambianceSkin.empty();
}

// Joins the ambiances of every unlocked skin into one list and hands it over. Empty entries must
// be skipped first because IsSkinUnlocked answers true for null. An ambiance that belongs to two
// unlocked skins appears twice.
void AppController::UpdateRandomAmbiancePool() {
    std::vector<AssetRef<AmbianceDef>> pool;
    if (metaDef)
        for (const AssetRef<AmbianceSkinDef>& skin : metaDef->ambiancesSkins)
            if (skin && IsSkinUnlocked(skin.Get()))
                pool.insert(pool.end(), skin->ambiancesList.begin(), skin->ambiancesList.end());
    if (AmbianceController* ambiance = Ambiance())
        ambiance->UpdateRandomAmbiancePool(std::move(pool));
}

// Finds the saved skin by name in the list offered to this player, which depends on a feature. If
// nothing matches, the first skin in the list is used; if that is missing too, no skin is set.
void AppController::InitCannonSkin() {
    const std::vector<AssetRef<CannonSkinDef>>& list = GetCannonsSkinsList();
    SavedData* data = Data();
    currentCannonSkin = {};
    for (const AssetRef<CannonSkinDef>& skin : list)
        if (skin && data && skin->Name() == data->cannonSkin) {
            currentCannonSkin = skin;
            break;
        }
    if (!currentCannonSkin) {
        if (list.empty() || !list.front())
            return;
        if (data && !data->cannonSkin.empty())
            Log::Warning("The saved cannon skin " + data->cannonSkin + " is not offered; using " +
                             list.front()->Name(),
                         this);
        // The fallback is not written to the record, so the saved choice applies again if a later
        // start offers that skin.
        currentCannonSkin = list.front();
    }
    if (coreGame)
        coreGame->SetCannonPrefab(currentCannonSkin->prefab);
    if (AmbianceController* ambiance = Ambiance())
        ambiance->ForceCannonSkin(currentCannonSkin);
}

void AppController::InitAmbianceSkin() {
    // With the saga map on, the level's zone decides the ambiance and the saved choice is not
    // read.
    if (FlagOn(ABFeatures::FEAT_SAGA_MAP)) {
        SetSagaLevelAmbiance();
        return;
    }
    SavedData* data = Data();
    if (metaDef && data)
        for (const AssetRef<AmbianceSkinDef>& skin : metaDef->ambiancesSkins)
            if (skin && skin->Name() == data->ambianceSkin) {
                if (AmbianceController* ambiance = Ambiance())
                    ambiance->ForceAmbiancesSkin(skin);
                return;
            }
    if (data && !data->ambianceSkin.empty())
        Log::Warning("The saved ambiance skin " + data->ambianceSkin +
                         " no longer exists; using a random ambiance",
                     this);
    // Reached when random was saved, when the saved skin is gone, or without a record or
    // definition. It also clears the saved name, so a vanished skin is reported once and not at
    // every start.
    SetRandomAmbiance();
}

// Runs after the base class has stored the full progress, so listeners called from here already
// find the skin unlocked. At most one cannon skin and one ambiance skin are announced per
// achievement, the first match in each list.
void AppController::OnAchievementDone(const AchievementDef& achievement) {
    for (const AssetRef<CannonSkinDef>& skin : GetCannonsSkinsList())
        if (skin && skin->unlockAchievementId == achievement.id) {
            // Added to the list before the events, so that IsNew is already true for their
            // listeners.
            newCannonsSkin.push_back(skin);
            onNewCannonSkinUnlocked.Invoke(skin);
            onNewSkinsListChanged.Invoke();
            break;
        }
    if (metaDef)
        for (const AssetRef<AmbianceSkinDef>& skin : metaDef->ambiancesSkins)
            if (skin && skin->unlockAchievementId == achievement.id) {
                newAmbiancesSkins.push_back(skin);
                onNewAmbianceSkinUnlocked.Invoke(skin);
                onNewSkinsListChanged.Invoke();
                break;
            }
}

// --- challenges and tutorials

void AppController::OnChallengeComplete(const std::shared_ptr<Asset>& challenge) {
    if (challengeEventsController)
        challengeEventsController->OnChallengeComplete(challenge);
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

// --- debug and tests

void AppController::ResetData() {
    // A reset is a debug operation, but progress is never thrown away: the old record is copied aside.
    if (savedDataController) {
        namespace fs = std::filesystem;
        const fs::path file = PersistentDataUtils::GetFullPersistentPath(savedDataController->dataPath);
        std::error_code ec;
        // The error-code forms of the file calls are used so that a failing disk does not throw.
        // With no file yet there is nothing to copy.
        if (fs::is_regular_file(file, ec)) {
            const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            std::tm utc{};
            gmtime_r(&now, &utc);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
            // The UTC time down to the second goes into the name, so copies from different seconds
            // sit side by side.
            const fs::path kept = file.string() + ".before-reset-" + stamp;
            // A failed copy is only logged; the reset goes ahead anyway.
            if (fs::copy_file(file, kept, fs::copy_options::overwrite_existing, ec))
                Log::Info("The record before the reset was kept as " + kept.string(), this);
            else
                Log::Warning("Cannot keep the record before the reset: " + ec.message(), this);
        }
    }
    // Clears the stored cohort choice as well, since SetPlayerCohort keeps it in the preferences.
    Preferences::Shared().DeleteAll();
    if (savedDataController)
        savedDataController->ResetData();
    if (challengeEventsController)
        challengeEventsController->Init();
    // The fresh record is written before the events, whose listeners read currency and level back.
    // Quit then warms up the level of the new record.
    Save();
    onCurrenciesChanged.Invoke();
    onLevelChanged.Invoke();
    UpdateRandomAmbiancePool();
    Quit();
    onCohortChanged.Invoke();
}

void AppController::Rich() {
    WinCurrencies(100000);
}

void AppController::TestWinCurrency() {
    CoreController* core = coreGame.Get();
    // Adds the win amount to pendingCurrency as a won level would. The inventory does not change
    // until ApplyPendingCurrency runs; without a core definition the amount is 0.
    OnWinCurrency(core && core->coreDef ? core->coreDef->winLevelCurrenciesCount : 0);
}

void AppController::Poor() {
    if (SavedData* data = Data())
        data->inventory.SetCount(SavedDataTUType::CURRENCY, 0);
    Save();
    onCurrenciesChanged.Invoke();
}

void AppController::TestRewarded() {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    if (!sdk)
        return;
    const Ref<AppController> self(this);
    sdk->ShowRewardedVideo(
        [self](bool watched) {
            Log::Info(std::string("Rewarded ad test result : ") + (watched ? "True" : "False"), self.Get());
            // Watching to the end raises the best score by one, 40 to 41 for example, as a visible
            // sign that the reward arrived. The sum is made in 64 bits so it cannot wrap at
            // Int32Max.
            if (watched && self)
                if (SavedData* data = self->Data())
                    data->inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT,
                                             static_cast<std::int64_t>(self->GetBestScore()) + 1);
        },
        std::string("norvik_debug_ad"));
}

// Stores a cohort choice, or removes it when none is given. The cached features are cleared after
// the preference changes and before the event and Quit, so that the listeners and the new warm-up
// do not work with flags cached for the previous cohort.
void AppController::SetPlayerCohort(const std::optional<std::string>& cohort) {
    Preferences& preferences = Preferences::Shared();
    if (cohort)
        preferences.SetString(LocalPublisherSdk::CohortPreferenceKey, *cohort);
    else if (preferences.HasKey(LocalPublisherSdk::CohortPreferenceKey))
        preferences.DeleteKey(LocalPublisherSdk::CohortPreferenceKey);
    if (ABTests::ABFeaturesController* features = ABTests::ABFeaturesController::Instance())
        features->ClearCache();
    onCohortChanged.Invoke();
    Quit();
}

void AppController::UnlockAllAchievements() {
    if (achievementsController)
        achievementsController->UnlockAll();
}

void AppController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("coreGame", coreGame);
    r.Field("savedDataController", savedDataController);
    r.Field("socialController", socialController);
    r.Field("achievementsController", achievementsController);
    r.Field("metaDef", metaDef);
    r.Field("challengeEventsController", challengeEventsController);
    r.Field("onGameExited", onGameExited);
    r.Field("onLevelCleared", onLevelCleared);
    r.Field("onLevelChanged", onLevelChanged);
    r.Field("onBestScoreChanged", onBestScoreChanged);
    r.Field("onCurrenciesChanged", onCurrenciesChanged);
    r.Field("onSkinChanged", onSkinChanged);
    r.Field("onCannonSkinChanged", onCannonSkinChanged);
    r.Field("onNewCannonSkinUnlocked", onNewCannonSkinUnlocked);
    r.Field("onNewAmbianceSkinUnlocked", onNewAmbianceSkinUnlocked);
    r.Field("onNewSkinsListChanged", onNewSkinsListChanged);
    r.Field("onCohortChanged", onCohortChanged);
    r.State("CurrentCannonSkin", currentCannonSkin);
    r.State("showMapNextTime", showMapNextTime);
    r.State("PendingCurrency", pendingCurrency);
    r.State("PendingCurrencyDoubled", pendingCurrencyDoubled);
    r.State("seedsFixed", seedsFixed);
}

} // namespace sb

namespace sb {

// Returns each skin once, in order of first appearance: lists A, B and B, C give A, B, C. Empty
// entries are left out.
std::vector<AssetRef<CannonSkinDef>> AppController::CannonSkinsToDraw() const {
    std::vector<AssetRef<CannonSkinDef>> skins;
    const MetaDef* meta = metaDef.Get();
    if (!meta)
        return skins;
    // Both lists, as the cohort picks one of them.
    for (const auto* list : {&meta->cannonSkins, &meta->cannonSkinsLess})
        for (const AssetRef<CannonSkinDef>& skin : *list)
            if (skin && std::find(skins.begin(), skins.end(), skin) == skins.end())
                skins.push_back(skin);
    return skins;
}

// Null when either the meta definition or its creative definition is not set.
const CreativeAppDef* AppController::CreativeDef() const {
    return metaDef ? metaDef->creativeAppDef.Get() : nullptr;
}

} // namespace sb
