#pragma once

#include "engine/base/Event.h"
#include "engine/base/Reflect.h"
#include "src/meta/AchievementsControllerBase.h"
#include "src/meta/SocialPlatformConf.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sb {

// Connects the game to the platform's social service: signs the player in, posts run scores to the
// leaderboard, opens the service's screens, and reports platform achievements for the achievements
// controller.
class SocialController : public Achievements::IAchievementsSocialProvider {
    SB_OBJECT(SocialController, Achievements::IAchievementsSocialProvider)
public:
    AssetRef<SocialPlatformConf> androidConf;
    AssetRef<SocialPlatformConf> iosConf;
    // The desktop's own service (local sign-in, a leaderboard file) has leaderboards too.
    AssetRef<SocialPlatformConf> desktopConf;

    GameEvent<> OnAuthChanged;
    GameEvent<> OnAchievementsLoaded;

    bool IsAuthenticated() const;
    void Authenticate(std::function<void(bool)> callback);
    bool HasLeaderboard(LeaderboardAppId id) const;
    void ReportScoreToLeaderboard(std::int64_t score, LeaderboardAppId id);
    void ShowLeaderboard(LeaderboardAppId id);
    void ShowAllLeaderboards();
    void ShowAchievements();
    void ReportAchievement(const std::string& achId, double progress) override;
    void LoadAchievementsCallback();

    // Achievements controller side: loading the platform's achievements.
    void Load(std::function<void()> onLoaded) override;

    const AssetRef<SocialPlatformConf>& CurrentPlatformConf() const { return currentPlatformConf; }
    bool AchievementsLoaded() const { return achievementsLoaded; }

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;

private:
    const LeaderboardConf* GetLeaderboardConf(LeaderboardAppId id) const;
    void ChooseConf();

    AssetRef<SocialPlatformConf> currentPlatformConf;
    bool achievementsLoaded = false;
};

} // namespace sb
