// The desktop social service's screens as the game ships them: the service's requests open the
// leaderboard and achievements popups, which list what it stores (best first; unlocked first), say so
// when there is nothing, scroll, and close by their button or the back button.
#include "engine/assets/ContentDatabase.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "src/game/GameTypes.h"
#include "src/services/SceneService.h"
#include "src/ui/UISocialListPopup.h"
#include "tests/src/screens/ScreensFixture.h"
#include "tests/support/TempFolder.h"

namespace sb::testing {
namespace {

class SocialPopupsTest : public ScreensTest {
protected:
    SocialPopupsTest() : content(SB_CONTENT_DIR), service(folder / DesktopSocialService::FileName) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
        SceneService<SocialService>::Provide(*scene, &service);
        std::string error;
        auto t = content.LoadTemplate("templates/ui/menus", error);
        EXPECT_TRUE(t) << error;
        if (!t)
            return;
        InstantiateParams params;
        params.active = false;
        ui = scene->Instantiate(*t, params);
        ui->Find("Menus")->GetComponent<UIRootController>()->appController = Ref<AppController>(app);
        ui->SetActive(true);
        Activate();
        Step(3);
        leaderboard = ui->Find("Menus/Leaderboard")->GetComponent<UILeaderboardPopup>();
        achievements = ui->Find("Menus/Achievements")->GetComponent<UIAchievementsPopup>();
    }
    ~SocialPopupsTest() override {
        if (ui)
            scene->DestroyImmediate(ui);
        SceneService<SocialService>::Provide(*scene, nullptr);
    }
    // The texts of the rows drawn, "rank name value" each.
    std::vector<std::string> Drawn(UISocialListPopup* popup) {
        std::vector<std::string> out;
        for (const auto& row : popup->rowsContainer->Owner().Children()) {
            if (!row->ActiveSelf())
                continue;
            std::string line;
            for (const char* part : {"Rank", "Name", "Value"})
                line += (line.empty() ? "" : " ") + row->Find(part)->GetComponent<TextLabel>()->Text();
            out.push_back(line + (row->Find("Mark")->ActiveSelf() ? " *" : ""));
        }
        return out;
    }
    bool Empty(UISocialListPopup* popup) { return popup->emptyLabel->ActiveSelf(); }
    void Post(std::int64_t score) { service.ReportScore("best_score", score, nullptr); }

    TempFolder folder;
    ContentDatabase content;
    DesktopSocialService service;
    SceneObject* ui = nullptr;
    UILeaderboardPopup* leaderboard = nullptr;
    UIAchievementsPopup* achievements = nullptr;
};

using V = std::vector<std::string>;

TEST_F(SocialPopupsTest, TheLeaderboardListsTheStoredScoresBestFirstAndSaysWhenThereAreNone) {
    ASSERT_NE(leaderboard, nullptr);
    EXPECT_FALSE(leaderboard->Owner().ActiveSelf()) << "hidden until asked for";
    service.ShowAllLeaderboards();
    EXPECT_TRUE(leaderboard->Owner().ActiveSelf());
    EXPECT_TRUE(Empty(leaderboard));
    EXPECT_EQ(Drawn(leaderboard), V{});
    leaderboard->Close();
    StepSeconds(0.3);
    EXPECT_FALSE(leaderboard->Owner().ActiveSelf());

    for (std::int64_t s : {300, 1200, 50})
        Post(s);
    service.ShowLeaderboard("best_score");
    EXPECT_FALSE(Empty(leaderboard));
    EXPECT_EQ(Drawn(leaderboard), (V{"1 Local player 1200 *", "2 Local player 300", "3 Local player 50"}));
    // Asked again (a second tap), the rows are replaced, not added to.
    service.ShowLeaderboard("best_score");
    EXPECT_EQ(Drawn(leaderboard).size(), 3u);
    // A leaderboard that holds nothing is empty even when others hold scores.
    service.ShowLeaderboard("another_board");
    EXPECT_TRUE(Empty(leaderboard));
    EXPECT_EQ(Drawn(leaderboard), V{});
}

// What the file holds after some runs, and the rows listed: runs that scored nothing (left at once,
// lost before a hit) take no place, each other run keeps its own, and the best one is marked.
TEST_F(SocialPopupsTest, TheLeaderboardListsOneRowPerScoredRunTheBestMarked) {
    ASSERT_NE(leaderboard, nullptr);
    struct Case {
        const char* name;
        std::vector<std::int64_t> stored;
        V rows;
    };
    const Case cases[] = {
        {"one scored run and two that scored nothing", {25, 0, 0}, {"1 Local player 25 *"}},
        {"only runs that scored nothing", {0, 0}, {}},
        {"the best posted last", {0, 40, 0, 120}, {"1 Local player 120 *", "2 Local player 40"}},
        {"two runs of the same score", {30, 30, 0}, {"1 Local player 30 *", "2 Local player 30"}},
    };
    int board = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "board_" + std::to_string(board++); // a board of its own each
        for (std::int64_t s : c.stored)
            service.ReportScore(id, s, nullptr);
        ASSERT_EQ(service.Scores(id).size(), c.stored.size()) << "the service keeps every posted score";
        service.ShowLeaderboard(id);
        EXPECT_EQ(Drawn(leaderboard), c.rows);
        EXPECT_EQ(Empty(leaderboard), c.rows.empty());
    }
}

TEST_F(SocialPopupsTest, ALongListScrollsAndTheBackButtonClosesThePopup) {
    ASSERT_NE(leaderboard, nullptr);
    for (int i = 1; i <= 30; ++i)
        Post(i * 10);
    service.ShowAllLeaderboards();
    Step(20);
    auto* list = leaderboard->scroll.Get();
    ASSERT_NE(list, nullptr);
    const float viewport = list->Owner().GetComponent<RectTransform>()->Rect().height;
    const float rows = leaderboard->rowsContainer->Rect().height;
    EXPECT_GT(rows, viewport) << "more rows than fit: the list is taller than its window";
    EXPECT_EQ(Drawn(leaderboard).size(), 30u);
    EXPECT_EQ(Drawn(leaderboard).front(), "1 Local player 300 *");

    Back();
    StepSeconds(0.3);
    EXPECT_FALSE(leaderboard->Owner().ActiveSelf());
}

TEST_F(SocialPopupsTest, AchievementsShowEveryPlatformAchievementUnlockedFirst) {
    ASSERT_NE(achievements, nullptr);
    const std::size_t all = achievements->achievementsDef->achievements.size();
    service.ReportAchievementProgress("sb.achievement.balls_100", 100, nullptr);
    service.ReportAchievementProgress("sb.achievement.games_25", 40, nullptr); // on the way, not done
    service.ShowAchievements();
    EXPECT_TRUE(achievements->Owner().ActiveSelf());
    const V drawn = Drawn(achievements);
    ASSERT_EQ(drawn.size(), all);
    // No localization manager in this scene: names and states read as their keys.
    EXPECT_EQ(drawn[0], "\u2713 achievement_balls_100 achievement_done *");
    EXPECT_EQ(drawn[1], "\u2022 achievement_games_5 social_locked");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "\u2022 achievement_games_25 social_locked"), 1);
    EXPECT_FALSE(Empty(achievements));
    achievements->Close();
    StepSeconds(0.3);
    EXPECT_FALSE(achievements->Owner().ActiveSelf());
}

// The title's achievements button, tapped through the pointer like a finger, opens the popup over it.
TEST_F(SocialPopupsTest, TheTitlesAchievementsButtonOpensThePopup) {
    ASSERT_NE(achievements, nullptr);
    SceneObject* button = ui->Find("Menus/MainMenu/Achievements");
    ASSERT_NE(button, nullptr);
    StepSeconds(0.5); // the title has faded in
    ASSERT_TRUE(button->ActiveInHierarchy()) << "a social service is there to open its screen";
    EXPECT_FALSE(achievements->Owner().ActiveSelf());
    const auto corners = button->GetComponent<RectTransform>()->WorldCorners();
    const Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    Input::Get().PointerDown(centre, 0);
    Input::Get().PointerUp(centre, 0);
    Input::Get().BeginFrame();
    Step();
    Input::Get().BeginFrame(); // the next test starts with the finger lifted
    EXPECT_TRUE(achievements->Owner().ActiveSelf());
    EXPECT_EQ(Drawn(achievements).size(), achievements->achievementsDef->achievements.size());
    EXPECT_FALSE(leaderboard->Owner().ActiveSelf()) << "the ranking's popup stays shut";
}

TEST_F(SocialPopupsTest, WithoutAchievementsTheListSaysSo) {
    ASSERT_NE(achievements, nullptr);
    achievements->achievementsDef = AssetRef<AchievementsDef>(std::make_shared<AchievementsDef>(), "");
    service.ShowAchievements();
    EXPECT_TRUE(Empty(achievements));
    EXPECT_EQ(Drawn(achievements), V{});
}

} // namespace
} // namespace sb::testing
