#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sb {

// The platform's social game service as the game calls it: sign-in, leaderboards, achievements.
// Answers arrive on the main thread, once per request.
class SocialService {
public:
    virtual ~SocialService() = default;

    virtual void Authenticate(std::function<void(bool)> onResult) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score,
                             std::function<void(bool)> onResult) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAllLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void LoadAchievements(std::function<void()> onLoaded) = 0;
    virtual void ReportAchievementProgress(const std::string& achievementId, double percent,
                                           std::function<void(bool)> onResult) = 0;
};

} // namespace sb
