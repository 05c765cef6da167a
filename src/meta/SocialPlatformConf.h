#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// The game's own names for its leaderboards.
enum class LeaderboardAppId : std::int32_t { DEFAULT = 0 };

template <>
const EnumInfo& EnumInfoOf<LeaderboardAppId>();

struct LeaderboardConf {
    LeaderboardAppId appId = LeaderboardAppId::DEFAULT;
    std::string plateformId; // the leaderboard's id on the platform's service

    void Reflect(Reflector& r) {
        r.Field("appId", appId);
        r.Field("plateformId", plateformId);
    }
};

// The leaderboard ids of one platform.
class SocialPlatformConf : public Asset {
    SB_OBJECT(SocialPlatformConf, Asset)
public:
    std::vector<LeaderboardConf> leaderboards;

    void Reflect(Reflector& r) override { r.Field("leaderboards", leaderboards); }
};

} // namespace sb
