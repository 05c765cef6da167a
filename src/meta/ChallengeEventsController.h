#pragma once

#include "engine/base/Event.h"
#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "src/meta/MetaDef.h"
#include "src/persistence/SavedDataController.h"

#include <cstdint>
#include <memory>
#include <random>

namespace sb {

// One timed challenge at a time on the device's UTC clock. When an event runs out the next one is
// drawn among the challenges of another type, and starts on the grid of whole event lengths from
// the last start, so events follow each other back to back even while the game is closed.
class ChallengeEventsController : public Component {
    SB_OBJECT(ChallengeEventsController, Component)
public:
    Ref<SavedDataController> savedDataController;
    AssetRef<MetaDef> metaDef;

    GameEvent<> onCurrentChallengeEventChanged;
    GameEvent<> onCurrentChallengeCompleted;
    GameEvent<> onCurrentChallengeSeen;

    // The flag "Challenges_Events".
    static bool IsFeatureActive();
    bool IsFeatureActiveAndAvailable(std::int32_t level) const;
    bool CanStartCurrentEvent();
    bool CurrentEventDone();
    bool CurrentEventSeen();
    void MarkCurrentEventAsSeen();

    const AssetRef<ChallengeDef>& CurrentEventChallenge() const { return currentEventChallenge; }
    // UTC, in the record's tick unit.
    std::int64_t CurrentEventStartTicks() const { return currentEventStartTicks; }
    // Seconds left; negative once the event has run out and before the next check.
    double CurrentEventRemainingSeconds() const;

    void OnChallengeComplete(const std::shared_ptr<Asset>& challenge);

    void Init();
    void DrawNextEvent(const ChallengeDef* lastEvent);
    void CheckEventEnded();

    // Debug controls.
    void SetCurrentEventUndone();
    void ResetCurrentEventTimer();
    void NextEventIn(std::int32_t seconds);

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    ChallengeEventSavedData* Data();
    void Save();
    std::int64_t NowTicks() const;
    std::int64_t Duration() const;
    void SetStart(std::int64_t ticks);

    AssetRef<ChallengeDef> currentEventChallenge;
    std::int64_t currentEventStartTicks = 0;
    std::mt19937 random{std::random_device{}()};
};

} // namespace sb
