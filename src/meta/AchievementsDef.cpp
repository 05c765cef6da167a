/*
 * Supplies the names and numbers of the achievement kinds to reflection, and refuses an
 * achievement list whose ids or targets would break the counting.
 */
#include "src/meta/AchievementsDef.h"

#include <set>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<AchievementType>() {
    // Built once, on the first call. The numbers must match the enumerators in the header,
    // including the jump from 6 to 110.
    static const EnumInfo info{"AchievementType",
                               {{"TOTAL_GAME_COUNT", 0},
                                {"TOTAL_BALLS_LAUNCHED", 1},
                                {"TOTAL_EXTRA_BALLS_LAUNCHED", 2},
                                {"BEST_LEVEL", 3},
                                {"SECOND_CHANCES_USED", 4},
                                {"CONSECUTIVE_DAYS_OF_PLAY", 5},
                                {"BEST_SCORE", 6},
                                {"CHALLENGE_EVENT_COUNT", 110}}};
    return info;
}

bool AchievementsDef::OnLoaded(std::string& error) {
    std::set<std::string> ids;
    for (const AchievementDef& def : achievements) {
        if (def.id.empty()) {
            error = "an achievement has no id";
            return false;
        }
        // insert reports false in second when the id is already there, so the ids a, b, a fail at
        // the third entry. The first problem found ends the check.
        if (!ids.insert(def.id).second) {
            error = "the achievement id " + def.id + " is used twice";
            return false;
        }
        if (def.targetCount < 1) {
            error = "the achievement " + def.id + " has a target below 1";
            return false;
        }
    }
    return true;
}

} // namespace sb
