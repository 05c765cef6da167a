#pragma once

#include "engine/base/Reflect.h"
#include "src/persistence/SavedDataTU.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// Progress of one achievement that has been touched.
struct AchievementState {
    std::string id;
    std::int32_t progress = 0;

    void Reflect(Reflector& r);
    friend bool operator==(const AchievementState&, const AchievementState&) = default;
};

struct AchievementsData {
    std::vector<AchievementState> states;

    void Reflect(Reflector& r);
    friend bool operator==(const AchievementsData&, const AchievementsData&) = default;
};

struct ConsecutiveDaysOfPlayData {
    std::int64_t lastDayStartTime =
        0; // ticks of the local midnight that began the last counted day; 0 = never
    std::int32_t daysInRow = 0;

    void Reflect(Reflector& r);
    friend bool operator==(const ConsecutiveDaysOfPlayData&, const ConsecutiveDaysOfPlayData&) = default;
};

struct ChallengeEventSavedData {
    std::string currentChallengeId;         // asset name of the current challenge; empty = none
    std::int64_t currentEventStartDate = 0; // UTC ticks; 0 = not started
    bool currentEventSeen = false;
    bool currentEventDone = false;

    void Reflect(Reflector& r);
    friend bool operator==(const ChallengeEventSavedData&, const ChallengeEventSavedData&) = default;
};

// The player's whole progress: one record, one file. The constructor values are the first-launch
// record; the field order is the order of the file's members.
struct SavedData {
    SavedDataInventory inventory;
    AchievementsData achievements;
    std::string cannonSkin;                  // name of the selected cannon skin definition; empty = none
    std::string ambianceSkin;                // name of the selected ambiance skin; empty = a random ambiance
    std::vector<std::string> purchasedSkins; // in order of purchase
    ConsecutiveDaysOfPlayData consecutiveDays;
    std::int32_t lastLevelSeed = -1; // 0 or less: draw a new seed
    ChallengeEventSavedData challengeEvent;
    bool vibrationEnabled = true;
    bool audioEnabled = true;
    bool fireModeTutoSeen = false;
    bool machineGunTutoSeen = false;
    bool eventButtonTutoSeen = false;

    void Reflect(Reflector& r);
    friend bool operator==(const SavedData&, const SavedData&) = default;
};

} // namespace sb
