/*
 * Shows lists of text rows in a popup when the desktop social service asks for them. The base
 * class finds the service in Awake, and the Listen and Forget of each popup add and remove its one
 * listener. A request makes the leaderboard or achievements popup build plain Row values, and
 * ShowRows turns these into pooled objects. Rows are rebuilt in full on each request.
 */
#include "src/ui/UISocialListPopup.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "src/services/SceneService.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <algorithm>

namespace sb {

void UISocialListPopup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rowsContainer", rowsContainer);
    r.Field("rowPrefab", rowPrefab);
    r.Field("emptyLabel", emptyLabel);
    r.Field("scroll", scroll);
    // Counts the rows asked for, not the objects made, so it holds even without a container or
    // prefab.
    r.StateGetter("rowCount", [this] { return static_cast<std::int32_t>(rows_.size()); });
}

void UISocialListPopup::Awake() {
    Super::Awake();
    // Only the desktop service asks the game to draw its screens; a platform service draws its own.
    service_ = dynamic_cast<DesktopSocialService*>(SceneService<SocialService>::Of(GetScene()));
    if (service_)
        Listen(*service_);
}

void UISocialListPopup::OnDestroy() {
    // The service may have been replaced (tests, a restart): only forget the one we listened to.
    if (service_ && SceneService<SocialService>::Of(GetScene()) == service_)
        Forget(*service_);
    service_ = nullptr;
    Super::OnDestroy();
}

// Without a localization manager the key itself becomes the text.
std::string UISocialListPopup::Localize(const std::string& key) const {
    const Localization::LocalizationManager* loc = Localization::LocalizationManager::Instance();
    return loc ? loc->Localize(key) : key;
}

// Gives back the row objects only; the Row values in rows_ stay until ShowRows replaces them.
void UISocialListPopup::ClearRows() {
    for (const Ref<SceneObject>& row : rowObjects_)
        if (SceneObject* o = row.Get()) {
            o->SetActive(false); // gone from the list now, even where giving it back takes a frame
            Pooling::PoolsManager::ReleaseObject(o);
        }
    rowObjects_.clear();
}

void UISocialListPopup::ShowRows(std::vector<Row> rows) {
    // Shown first: labels find their text graphics once, among active objects.
    Show();
    ClearRows();
    rows_ = std::move(rows);
    SceneObject* parent = rowsContainer ? &rowsContainer->Owner() : nullptr;
    if (parent && rowPrefab) {
        for (const Row& row : rows_) {
            SceneObject* o =
                Pooling::PoolsManager::InstantiatePrefab(rowPrefab, parent, Vec3(0), math::Identity(), true);
            // One failed copy ends the filling; the rows already made stay, and rows_ still holds
            // the full list.
            if (!o)
                break;
            rowObjects_.emplace_back(o);
            // A prefab may lack one of these children or its text wrapper; that text is then left
            // out.
            auto set = [o](const char* child, const std::string& text) {
                if (SceneObject* c = o->Find(child))
                    if (auto* w = c->GetComponent<UI::TextWrapper>())
                        w->SetText(text);
            };
            set("Rank", row.rank);
            set("Name", row.name);
            set("Value", row.value);
            // Set both ways, since a pooled row may still carry the mark of its last use.
            if (SceneObject* mark = o->Find("Mark"))
                mark->SetActive(row.highlighted);
        }
    }
    if (SceneObject* empty = emptyLabel.Get())
        empty->SetActive(rows_.empty());
    if (ScrollRect* s = scroll.Get())
        s->SetNormalizedPosition({0, 1}); // from the top
}

// --- the leaderboard

void UILeaderboardPopup::Listen(DesktopSocialService& service) {
    listener_ = service.onShowLeaderboard.AddListener([this](const std::string& id) { ShowLeaderboard(id); });
}

void UILeaderboardPopup::Forget(DesktopSocialService& service) {
    service.onShowLeaderboard.RemoveListener(listener_);
}

// An empty id merges the scores of all the service's leaderboards into one list; otherwise just
// the named board is read. Without a service the list is empty and ShowRows brings up the empty
// label.
void UILeaderboardPopup::ShowLeaderboard(const std::string& leaderboardId) {
    std::vector<std::int64_t> scores;
    if (service_) {
        const std::vector<std::string> ids =
            leaderboardId.empty() ? service_->LeaderboardIds() : std::vector<std::string>{leaderboardId};
        for (const std::string& id : ids) {
            const std::vector<std::int64_t> some = service_->Scores(id);
            scores.insert(scores.end(), some.begin(), some.end());
        }
    }
    // A run that scored nothing is no place on the board: the service keeps every posted score,
    // the zeros of runs left at once among them.
    std::erase_if(scores, [](std::int64_t s) { return s <= 0; });
    // Highest first: scores of 120, 0 and 300 become rank 1 with 300 and rank 2 with 120.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    std::vector<Row> rows;
    const std::string player = service_ ? service_->PlayerName() : std::string();
    // Each row bears the local player's name. Equal scores still get successive ranks, and only
    // the first row is highlighted.
    for (std::size_t i = 0; i < scores.size(); ++i)
        rows.push_back({std::to_string(i + 1), player, std::to_string(scores[i]), i == 0});
    ShowRows(std::move(rows));
}

// --- the achievements

void UIAchievementsPopup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("achievementsDef", achievementsDef);
    r.Field("nameKeyPrefix", nameKeyPrefix);
    r.Field("unlockedKey", unlockedKey);
    r.Field("lockedKey", lockedKey);
}

void UIAchievementsPopup::Listen(DesktopSocialService& service) {
    listener_ = service.onShowAchievements.AddListener([this] { ShowAchievements(); });
}

void UIAchievementsPopup::Forget(DesktopSocialService& service) {
    service.onShowAchievements.RemoveListener(listener_);
}

// Builds one row for each achievement with a platform id, in two groups so that the unlocked ones
// come first. Without a definition both groups are empty and the empty label shows.
void UIAchievementsPopup::ShowAchievements() {
    std::vector<Row> unlocked, locked;
    if (const AchievementsDef* def = achievementsDef.Get()) {
        // Gives the reference below a map to refer to when there is no service; it has to outlive
        // the loop.
        const std::map<std::string, double> none;
        const std::map<std::string, double>& progress = service_ ? service_->AchievementProgress() : none;
        for (const AchievementDef& a : def->achievements) {
            if (a.platformId.empty())
                continue; // not a platform achievement
            const auto it = progress.find(a.platformId);
            // Progress is a percentage: 100 or more is done, 99.5 is still locked, and so is an
            // achievement with no entry.
            const bool done = it != progress.end() && it->second >= 100;
            Row row{done ? "\u2713" : "\u2022", Localize(nameKeyPrefix + a.id),
                    Localize(done ? unlockedKey : lockedKey), done};
            (done ? unlocked : locked).push_back(std::move(row));
        }
    }
    // Appends the locked rows after the unlocked ones; within each group the order of the
    // definition is kept.
    unlocked.insert(unlocked.end(), std::make_move_iterator(locked.begin()),
                    std::make_move_iterator(locked.end()));
    ShowRows(std::move(unlocked));
}

} // namespace sb
