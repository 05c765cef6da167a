/*
 * Names the members of the saved record for the serializer, with one Reflect for each struct here.
 * The strings are the keys in the file: on load an unknown key is ignored, and a missing one
 * leaves the field at its initial value.
 */
#include "src/persistence/SavedData.h"

namespace sb {

template <>
const EnumInfo& EnumInfoOf<SavedDataTUCategory>() {
    static const EnumInfo info{
        "SavedDataTUCategory",
        {{"CURRENCY", 0}, {"SKIN", 1}, {"BEST_SCORE_DEFAULT", 10}, {"PLAYER_LEVEL", 11}}};
    return info;
}

void AchievementState::Reflect(Reflector& r) {
    r.Field("id", id);
    r.Field("progress", progress);
}

void AchievementsData::Reflect(Reflector& r) {
    r.Field("states", states);
}

void ConsecutiveDaysOfPlayData::Reflect(Reflector& r) {
    r.Field("lastDayStartTime", lastDayStartTime);
    r.Field("daysInRow", daysInRow);
}

void ChallengeEventSavedData::Reflect(Reflector& r) {
    r.Field("currentChallengeId", currentChallengeId);
    r.Field("currentEventStartDate", currentEventStartDate);
    r.Field("currentEventSeen", currentEventSeen);
    r.Field("currentEventDone", currentEventDone);
}

void SavedData::Reflect(Reflector& r) {
    r.Field("inventory", inventory);
    r.Field("achievements", achievements);
    // This key is spelled differently from its field. Existing files hold it as written here, so
    // under another key their selected skin would not be found and cannonSkin would stay empty.
    r.Field("canonSkin", cannonSkin);
    r.Field("ambianceSkin", ambianceSkin);
    r.Field("purchasedSkins", purchasedSkins);
    r.Field("consecutiveDays", consecutiveDays);
    r.Field("lastLevelSeed", lastLevelSeed);
    r.Field("challengeEvent", challengeEvent);
    r.Field("vibrationEnabled", vibrationEnabled);
    r.Field("audioEnabled", audioEnabled);
    r.Field("fireModeTutoSeen", fireModeTutoSeen);
    r.Field("machineGunTutoSeen", machineGunTutoSeen);
    r.Field("eventButtonTutoSeen", eventButtonTutoSeen);
}

} // namespace sb
