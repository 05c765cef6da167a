#pragma once

#include "engine/base/Event.h"
#include "src/meta/SocialService.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sb {

// The social service on the desktop: the player signs in locally, and the leaderboards (the best
// scores of this player) and the platform achievements live in one file of the data folder, replaced
// atomically and bounded in size. The screens show the leaderboard and the achievements themselves
// when the show requests are raised.
class DesktopSocialService final : public SocialService {
public:
    static constexpr const char* FileName = "social.json";
    // Bounds that keep the file small whatever is posted to it.
    static constexpr std::size_t MaxScoresPerLeaderboard = 100;
    static constexpr std::size_t MaxLeaderboards = 16;
    static constexpr std::size_t MaxAchievements = 256;
    static constexpr std::size_t MaxIdLength = 128;
    static constexpr std::uintmax_t MaxFileBytes = 256 * 1024;

    explicit DesktopSocialService(std::filesystem::path file);

    // The leaderboard id, when a single leaderboard is asked for; empty for all of them.
    GameEvent<const std::string&> onShowLeaderboard;
    GameEvent<> onShowAchievements;

    void Authenticate(std::function<void(bool)> onResult) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool)> onResult) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowAllLeaderboards() override;
    void ShowAchievements() override;
    void LoadAchievements(std::function<void()> onLoaded) override;
    void ReportAchievementProgress(const std::string& achievementId, double percent,
                                   std::function<void(bool)> onResult) override;

    const std::string& PlayerName() const { return playerName_; }
    // Best first.
    std::vector<std::int64_t> Scores(const std::string& leaderboardId);
    // Every leaderboard that holds scores, sorted.
    std::vector<std::string> LeaderboardIds();
    // Percent by platform achievement id.
    const std::map<std::string, double>& AchievementProgress();

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    bool Save();

    std::filesystem::path file_;
    bool loaded_ = false;
    bool authenticated_ = false;
    std::string playerName_ = "Local player";
    std::map<std::string, std::vector<std::int64_t>> leaderboards_;
    std::map<std::string, double> achievements_;
};

} // namespace sb
