/*
 * Keeps leaderboards and achievements in memory, backed by one JSON file. The methods that use
 * this data call Load first, which reads the file on the first call alone; after that the maps are
 * the reference and Save writes them out whole. Reports change the maps, save if something
 * changed, and pass the outcome to the callback before returning. The board limits and the
 * descending score order hold both for loaded data and for reported scores.
 */
#include "src/meta/DesktopSocialService.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "src/persistence/PersistentDataUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace sb {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

DesktopSocialService::DesktopSocialService(fs::path file) : file_(std::move(file)) {}

// Signing in locally cannot fail, and the callback runs before this returns, so callers must be
// ready for it at that point.
void DesktopSocialService::Authenticate(std::function<void(bool)> onResult) {
    authenticated_ = true;
    if (onResult)
        onResult(true);
}

void DesktopSocialService::Load() {
    if (loaded_)
        return;
    // Set before the reading, so a missing or broken file is tried once and later calls work on
    // the empty maps.
    loaded_ = true;
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    // Anything wrong with the file: say so, keep its bytes aside, and start from an empty board.
    auto broken = [this](const std::string& why) {
        // The maps are cleared because the failure may come halfway through, after some boards
        // were already filled in.
        Log::Error("The social file " + file_.string() + " is broken (" + why + "), starting empty");
        leaderboards_.clear();
        achievements_.clear();
        const fs::path kept = PersistentDataUtils::KeepAside(file_);
        if (!kept.empty())
            Log::Warning("The broken social file was kept as " + kept.string());
    };
    const std::uintmax_t size = fs::file_size(file_, ec);
    // The size is checked before the content is read, so an oversized file is never pulled into
    // memory.
    if (ec || size > MaxFileBytes) {
        broken(ec ? ec.message() : "larger than " + std::to_string(MaxFileBytes) + " bytes");
        return;
    }
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(file_, error);
    if (!text) {
        broken(error);
        return;
    }
    ordered_json json;
    JsonTextError parseError;
    if (!JsonText::Parse(*text, json, parseError)) {
        broken(parseError.path + ": " + parseError.what);
        return;
    }
    // The presence checks must come before the indexing, which would insert a null member for a
    // missing key.
    if (!json.is_object() || !json.contains("leaderboards") || !json["leaderboards"].is_object() ||
        !json.contains("achievements") || !json["achievements"].is_object()) {
        broken("not an object with leaderboards and achievements");
        return;
    }
    for (const auto& [id, scores] : json["leaderboards"].items()) {
        // Checked before the board is created, so a 17th board makes the whole file count as
        // broken. Too many scores are milder: the list is cut to its best 100.
        if (!scores.is_array() || id.size() > MaxIdLength || leaderboards_.size() >= MaxLeaderboards) {
            broken("leaderboard " + id.substr(0, MaxIdLength));
            return;
        }
        std::vector<std::int64_t>& list = leaderboards_[id];
        for (const ordered_json& s : scores) {
            if (!s.is_number_integer()) {
                broken("a score of " + id.substr(0, MaxIdLength) + " is not an integer");
                return;
            }
            list.push_back(s.get<std::int64_t>());
        }
        // A file edited by hand may be in another order. ReportScore needs the best score first,
        // both for its search and for reading the lowest score from the end.
        std::sort(list.begin(), list.end(), std::greater<>());
        if (list.size() > MaxScoresPerLeaderboard)
            list.resize(MaxScoresPerLeaderboard);
    }
    for (const auto& [id, percent] : json["achievements"].items()) {
        if (!percent.is_number() || id.size() > MaxIdLength || achievements_.size() >= MaxAchievements) {
            broken("achievement " + id.substr(0, MaxIdLength));
            return;
        }
        // Out of range values are pulled in, not refused: 130 becomes 100 and -5 becomes 0.
        achievements_[id] = std::clamp(percent.get<double>(), 0.0, 100.0);
    }
}

bool DesktopSocialService::Save() {
    ordered_json json = ordered_json::object();
    json["player"] = playerName_;
    ordered_json boards = ordered_json::object();
    for (const auto& [id, scores] : leaderboards_)
        boards[id] = scores;
    json["leaderboards"] = std::move(boards);
    ordered_json achievements = ordered_json::object();
    for (const auto& [id, percent] : achievements_)
        achievements[id] = percent;
    json["achievements"] = std::move(achievements);
    std::string error;
    // The replace handler swaps invalid UTF-8 in an id for a substitute character; the default
    // handler would throw.
    if (!ReplaceFileAtomically(file_, json.dump(-1, ' ', false, ordered_json::error_handler_t::replace),
                               error)) {
        Log::Error("Cannot save the social file: " + error);
        return false;
    }
    return true;
}

void DesktopSocialService::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                       std::function<void(bool)> onResult) {
    Load();
    auto it = leaderboards_.find(leaderboardId);
    // A known board is accepted even when all places are taken; the limit stops new ids only.
    bool ok = leaderboardId.size() <= MaxIdLength &&
              (it != leaderboards_.end() || leaderboards_.size() < MaxLeaderboards);
    if (ok) {
        std::vector<std::int64_t>& list = leaderboards_[leaderboardId];
        // Only the best scores are kept: a score below a full board's last one changes nothing.
        if (list.size() < MaxScoresPerLeaderboard || score > list.back()) {
            // The search uses the same descending order as the list and lands after equal scores:
            // 30 goes into 50, 30, 10 at the third place. A full board briefly holds 101 entries,
            // then drops its last.
            list.insert(std::upper_bound(list.begin(), list.end(), score, std::greater<>()), score);
            if (list.size() > MaxScoresPerLeaderboard)
                list.pop_back();
            // A score that does not make a full board skips this and still reports success.
            ok = Save();
        }
    }
    if (onResult)
        onResult(ok);
}

void DesktopSocialService::ShowLeaderboard(const std::string& leaderboardId) {
    onShowLeaderboard.Invoke(leaderboardId);
}

void DesktopSocialService::ShowAllLeaderboards() {
    onShowLeaderboard.Invoke(std::string());
}

void DesktopSocialService::ShowAchievements() {
    onShowAchievements.Invoke();
}

// The data is local, so the callback runs before this returns.
void DesktopSocialService::LoadAchievements(std::function<void()> onLoaded) {
    Load();
    if (onLoaded)
        onLoaded();
}

void DesktopSocialService::ReportAchievementProgress(const std::string& achievementId, double percent,
                                                     std::function<void(bool)> onResult) {
    Load();
    // NaN and infinity are refused because JSON has no number for them: they would be written as
    // null, which Load treats as a broken file.
    bool ok = !achievementId.empty() && achievementId.size() <= MaxIdLength && std::isfinite(percent) &&
              (achievements_.contains(achievementId) || achievements_.size() < MaxAchievements);
    if (ok) {
        // Looked up before the indexing below creates the entry at 0. Otherwise a first report of
        // 0 percent would look unchanged and not be saved.
        const bool known = achievements_.contains(achievementId);
        double& stored = achievements_[achievementId];
        // The platform keeps the best progress: a lower report does not undo an achievement.
        const double next = std::max(stored, std::clamp(percent, 0.0, 100.0));
        if (!known || next != stored) {
            stored = next;
            ok = Save();
        }
    }
    if (onResult)
        onResult(ok);
}

std::vector<std::int64_t> DesktopSocialService::Scores(const std::string& leaderboardId) {
    Load();
    // Uses find because indexing would create a board for an unknown id and use up one of the
    // limited places.
    auto it = leaderboards_.find(leaderboardId);
    return it == leaderboards_.end() ? std::vector<std::int64_t>{} : it->second;
}

std::vector<std::string> DesktopSocialService::LeaderboardIds() {
    Load();
    std::vector<std::string> ids;
    for (const auto& [id, scores] : leaderboards_)
        ids.push_back(id);
    return ids;
}

// Hands out the live map, not a copy, so later reports show through the reference.
const std::map<std::string, double>& DesktopSocialService::AchievementProgress() {
    Load();
    return achievements_;
}

} // namespace sb
