#pragma once

#include "engine/base/Event.h"
#include "engine/ui/ScrollRect.h"
#include "src/meta/AchievementsDef.h"
#include "src/meta/DesktopSocialService.h"
#include "src/ui/UIMenu.h"

#include <string>
#include <vector>

namespace sb {

// A popup listing rows from the desktop social service (the leaderboard's scores, the platform
// achievements), scrolled when they do not fit, with a line saying so when there is nothing to list.
// It opens itself when the service asks for its screen; the back button and its close button hide it.
class UISocialListPopup : public UIMenu {
    SB_OBJECT(UISocialListPopup, UIMenu)
public:
    struct Row {
        std::string rank, name, value;
        bool highlighted = false;
    };

    Ref<RectTransform> rowsContainer;
    AssetRef<SceneObject> rowPrefab; // labels "Rank", "Name" and "Value"; "Mark" shown when highlighted
    Ref<SceneObject> emptyLabel;
    Ref<ScrollRect> scroll;

    void Reflect(Reflector& r) override;

    // The rows now listed, for tests and dumps.
    const std::vector<Row>& Rows() const { return rows_; }
    void Close() { Hide(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    // Subscribes to the service's request for this popup's screen.
    virtual void Listen(DesktopSocialService& service) = 0;
    virtual void Forget(DesktopSocialService& service) = 0;
    // Replaces the listed rows and shows the popup at the top of its list.
    void ShowRows(std::vector<Row> rows);
    std::string Localize(const std::string& key) const;

    DesktopSocialService* service_ = nullptr;

private:
    void ClearRows();
    std::vector<Row> rows_;
    std::vector<Ref<SceneObject>> rowObjects_;
};

// The local leaderboard: the stored scores above zero, best first, with their ranks; the best is marked.
class UILeaderboardPopup : public UISocialListPopup {
    SB_OBJECT(UILeaderboardPopup, UISocialListPopup)
public:
    // One leaderboard, or every one merged when the id is empty.
    void ShowLeaderboard(const std::string& leaderboardId);

protected:
    void Listen(DesktopSocialService& service) override;
    void Forget(DesktopSocialService& service) override;

private:
    GameEvent<const std::string&>::Handle listener_{};
};

// The platform achievements: each by its name, unlocked or not, the unlocked first.
class UIAchievementsPopup : public UISocialListPopup {
    SB_OBJECT(UIAchievementsPopup, UISocialListPopup)
public:
    AssetRef<AchievementsDef> achievementsDef;
    std::string nameKeyPrefix = "achievement_"; // + the achievement's id
    std::string unlockedKey = "achievement_done";
    std::string lockedKey = "social_locked";

    void Reflect(Reflector& r) override;
    void ShowAchievements();

protected:
    void Listen(DesktopSocialService& service) override;
    void Forget(DesktopSocialService& service) override;

private:
    GameEvent<>::Handle listener_{};
};

} // namespace sb
