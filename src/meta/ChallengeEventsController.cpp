/*
 * Runs the timed challenge from the saved record. Start calls Init, which restores or draws the
 * challenge and its start, and from then on Update lets CheckEventEnded replace it once its time
 * is over. The start lives twice, in a member that the timing reads and in the record, and
 * SetStart keeps the two equal. Changes go into the record first, then a save is requested, then
 * listeners are told.
 */
#include "src/meta/ChallengeEventsController.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "src/persistence/DateTicks.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"

#include <cmath>

namespace sb {

namespace {
// 9999-12-31 23:59:59: the last instant the record's unit is meant to hold.
constexpr std::int64_t MaxTicks = 3'155'378'975'990'000'000;
} // namespace

bool ChallengeEventsController::IsFeatureActive() {
    return ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_CHALLENGES_EVENTS);
}

// The level counts only under the second flag: with a minimum of 5, level 4 gets false and level 5
// gets true. Without a metaDef that flag yields false, as there is no minimum to compare with.
bool ChallengeEventsController::IsFeatureActiveAndAvailable(std::int32_t level) const {
    if (ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER))
        return IsFeatureActive() && metaDef && level >= metaDef->onboardingChallengeButtonMinLevel;
    return IsFeatureActive();
}

ChallengeEventSavedData* ChallengeEventsController::Data() {
    return savedDataController ? &savedDataController->SavedData().challengeEvent : nullptr;
}

void ChallengeEventsController::Save() {
    if (savedDataController)
        savedDataController->RequestSave();
}

// The scene's clock comes first, so event time follows whatever clock the scene uses; the system
// clock serves a component outside a scene.
std::int64_t ChallengeEventsController::NowTicks() const {
    Scene* scene = GetScene();
    const std::int64_t seconds = scene ? scene->GetClock().UtcUnixSeconds() : SystemClock().UtcUnixSeconds();
    return DateTicks::FromUnixSeconds(seconds);
}

// Never less than one second: a missing definition, zero or a negative length all become 1.
// CheckEventEnded takes a remainder by this value, so zero would be a division by zero.
std::int64_t ChallengeEventsController::Duration() const {
    const std::int64_t seconds = metaDef ? metaDef->challengeEventDurationSeconds : 0;
    return (seconds > 0 ? seconds : 1) * DateTicks::PerSecond;
}

// Requests no save itself; callers do that once their other changes are in the record.
void ChallengeEventsController::SetStart(std::int64_t ticks) {
    currentEventStartTicks = ticks;
    if (ChallengeEventSavedData* data = Data())
        data->currentEventStartDate = ticks;
}

bool ChallengeEventsController::CanStartCurrentEvent() {
    ChallengeEventSavedData* data = Data();
    return IsFeatureActive() && currentEventChallenge && data && !data->currentEventDone;
}

bool ChallengeEventsController::CurrentEventDone() {
    ChallengeEventSavedData* data = Data();
    return data && data->currentEventDone;
}

bool ChallengeEventsController::CurrentEventSeen() {
    ChallengeEventSavedData* data = Data();
    return data && data->currentEventSeen;
}

void ChallengeEventsController::MarkCurrentEventAsSeen() {
    if (ChallengeEventSavedData* data = Data())
        data->currentEventSeen = true;
    Save();
    onCurrentChallengeSeen.Invoke();
}

// The cast comes before the division, so fractions of a second survive. With a length of 3600 s
// and a start 3000 s ago the result is 600.
double ChallengeEventsController::CurrentEventRemainingSeconds() const {
    return static_cast<double>(currentEventStartTicks + Duration() - NowTicks()) / DateTicks::PerSecond;
}

// The completion event is raised for whichever challenge was finished, but the record is marked
// only when it is the same asset object as the current one. Listeners run before the mark, so
// CurrentEventDone still gives its earlier value inside them.
void ChallengeEventsController::OnChallengeComplete(const std::shared_ptr<Asset>& challenge) {
    if (!IsFeatureActive())
        return;
    onCurrentChallengeCompleted.Invoke();
    if (challenge && challenge == currentEventChallenge.Shared()) {
        if (ChallengeEventSavedData* data = Data())
            data->currentEventDone = true;
        Save();
    }
}

// Must run before the first CheckEventEnded: with the start still at 0, the elapsed time would be
// huge and the event would end at once.
void ChallengeEventsController::Init() {
    ChallengeEventSavedData* data = Data();
    if (!data)
        return;
    currentEventChallenge = {};
    if (!data->currentChallengeId.empty()) {
        currentEventChallenge =
            metaDef ? metaDef->GetChallengeRef(data->currentChallengeId) : AssetRef<ChallengeDef>();
        if (!currentEventChallenge)
            Log::Warning("The saved challenge " + data->currentChallengeId +
                             " no longer exists; drawing another",
                         this);
    }
    // No previous event is passed, so no type is excluded. The saved start is kept below, so a
    // replacement for a vanished challenge gets just the time that was left.
    if (!currentEventChallenge)
        DrawNextEvent(nullptr);
    std::int64_t start = data->currentEventStartDate;
    // A start that no clock can have given (edited, or corrupted) would break the event arithmetic.
    if (start < 0 || start > MaxTicks) {
        Log::Warning("The saved challenge event start is out of range; the event starts now", this);
        start = 0;
    }
    // Zero stands for no start yet and becomes the current time. A start whose event has already
    // run out is kept as it is, for CheckEventEnded to roll forward.
    SetStart(start != 0 ? start : NowTicks());
    // Restored at start-up with the other bookkeeping, written with it.
    if (savedDataController)
        savedDataController->SetDirty();
}

void ChallengeEventsController::DrawNextEvent(const ChallengeDef* lastEvent) {
    if (!metaDef || metaDef->allChallenges.empty()) {
        Log::Error("No challenge to draw an event from", this);
        return;
    }
    std::vector<AssetRef<ChallengeDef>> candidates;
    // Empty references are skipped, and the last event's type is left out so that two events in a
    // row differ in type.
    for (const AssetRef<ChallengeDef>& challenge : metaDef->allChallenges)
        if (challenge && (!lastEvent || challenge->type != lastEvent->type))
            candidates.push_back(challenge);
    if (candidates.empty()) {
        // Content checks refuse a pool of one type; a pool built in code may still have one.
        Log::Warning("No challenge of another type than the last event; drawing from them all", this);
        for (const AssetRef<ChallengeDef>& challenge : metaDef->allChallenges)
            if (challenge)
                candidates.push_back(challenge);
        // Every reference was empty: the current challenge and its saved id stay as they were.
        if (candidates.empty())
            return;
    }
    // The distribution includes both bounds, hence the minus one. The list cannot be empty here,
    // otherwise the subtraction would wrap around.
    const auto index = std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random);
    currentEventChallenge = candidates[index];
    if (ChallengeEventSavedData* data = Data())
        data->currentChallengeId = currentEventChallenge->Name();
}

// Catches up in one step however long the game was closed. With a length of 100 and 250 elapsed,
// the new start is now - 50: one draw is made, the event missed in between is skipped, and 50
// remain.
void ChallengeEventsController::CheckEventEnded() {
    ChallengeEventSavedData* data = Data();
    if (!data)
        return;
    const std::int64_t now = NowTicks();
    const std::int64_t duration = Duration();
    const std::int64_t elapsed = now - currentEventStartTicks; // both lie within the tick range
    // An event covers its start but not its end, so elapsed == duration already ends it. A
    // negative value means the clock went back before the start, which ends it too.
    if (elapsed >= 0 && elapsed < duration)
        return;
    DrawNextEvent(currentEventChallenge.Get());
    // Back on the grid of whole event lengths; a clock moved back starts the new event now.
    SetStart(elapsed > 0 ? now - elapsed % duration : now);
    // Cleared before the change is announced, so listeners see the new event as neither done nor
    // seen.
    data->currentEventDone = false;
    data->currentEventSeen = false;
    Save();
    onCurrentChallengeEventChanged.Invoke();
}

void ChallengeEventsController::SetCurrentEventUndone() {
    if (ChallengeEventSavedData* data = Data())
        data->currentEventDone = false;
    Save();
    onCurrentChallengeEventChanged.Invoke();
}

void ChallengeEventsController::ResetCurrentEventTimer() {
    SetStart(NowTicks());
    Save();
    onCurrentChallengeEventChanged.Invoke();
}

// Moves the start back so that the given time remains: with a length of 3600 s and 10 seconds
// asked for, the start becomes 3590 s ago.
void ChallengeEventsController::NextEventIn(std::int32_t seconds) {
    SetStart(NowTicks() - (Duration() - static_cast<std::int64_t>(seconds) * DateTicks::PerSecond));
    Save();
    onCurrentChallengeEventChanged.Invoke();
}

void ChallengeEventsController::Start() {
    Init();
}

// While the feature is off the event is left alone, even past its end; the first check after it
// returns catches up.
void ChallengeEventsController::Update() {
    if (IsFeatureActive())
        CheckEventEnded();
}

void ChallengeEventsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("savedDataController", savedDataController);
    r.Field("metaDef", metaDef);
    r.Field("onCurrentChallengeEventChanged", onCurrentChallengeEventChanged);
    r.Field("onCurrentChallengeCompleted", onCurrentChallengeCompleted);
    r.Field("onCurrentChallengeSeen", onCurrentChallengeSeen);
    r.State("CurrentEventChallenge", currentEventChallenge);
    r.State("currentEventStartTicks", currentEventStartTicks);
}

} // namespace sb
