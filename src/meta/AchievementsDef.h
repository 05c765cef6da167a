#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// The game's achievement counters.
enum class AchievementType : std::int32_t {
    TOTAL_GAME_COUNT = 0,
    TOTAL_BALLS_LAUNCHED = 1,
    TOTAL_EXTRA_BALLS_LAUNCHED = 2,
    BEST_LEVEL = 3,
    SECOND_CHANCES_USED = 4,
    CONSECUTIVE_DAYS_OF_PLAY = 5,
    BEST_SCORE = 6,
    CHALLENGE_EVENT_COUNT = 110,
};

template <>
const EnumInfo& EnumInfoOf<AchievementType>();

struct AchievementDef {
    std::string id;         // the game's own id; skins unlock by it
    std::string platformId; // the same achievement on the platform's service
    AchievementType conditionType = AchievementType::TOTAL_GAME_COUNT;
    std::int32_t targetCount = 1;

    void Reflect(Reflector& r) {
        r.Field("id", id);
        r.Field("platformId", platformId);
        r.Field("conditionType", conditionType);
        r.Field("targetCount", targetCount);
    }
};

class AchievementsDef : public Asset {
    SB_OBJECT(AchievementsDef, Asset)
public:
    std::vector<AchievementDef> achievements;

    void Reflect(Reflector& r) override { r.Field("achievements", achievements); }
    // Ids must be unique (skins and saved states find achievements by id), and a target below 1 would
    // be done before anything was counted.
    bool OnLoaded(std::string& error) override;
};

} // namespace sb
