/*
 * Checks social features in two halves: how SocialController picks a configuration, forwards
 * requests and logs results, and how DesktopSocialService keeps scores and achievement progress in
 * a file. The first half puts a recording fake into the scene, sets any configuration a test
 * needs, calls Activate, and compares the recorded calls and the captured log. The second half
 * runs the real service on a file in a temporary folder, reopening or damaging that file to see
 * what survives.
 */
#include "src/meta/DesktopSocialService.h"
#include "src/meta/SocialController.h"
#include "src/services/SceneService.h"
#include "tests/src/meta/MetaFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace sb {
namespace {

// A platform service that answers as told and records what it was asked.
class ScriptedSocialService final : public SocialService {
public:
    bool signInSucceeds = true;
    // Governs achievement reports only; score reports are answered with success whatever this
    // holds.
    bool reportsSucceed = true;
    std::vector<std::string> calls;

    void Authenticate(std::function<void(bool)> onResult) override {
        // Set before the callback runs, so code that asks IsAuthenticated from inside the callback
        // already sees the new state. The answer comes within the call, which is why the tests
        // need no waiting.
        signedIn = signInSucceeds;
        onResult(signInSucceeds);
    }
    bool IsAuthenticated() const override { return signedIn; }
    void ReportScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) override {
        calls.push_back("score " + id + " " + std::to_string(score));
        done(true);
    }
    void ShowLeaderboard(const std::string& id) override { calls.push_back("show " + id); }
    void ShowAllLeaderboards() override { calls.push_back("show all"); }
    void ShowAchievements() override { calls.push_back("achievements"); }
    void LoadAchievements(std::function<void()> done) override { done(); }
    // The progress value is left out of the record, so a test of the number has to look at the log
    // instead.
    void ReportAchievementProgress(const std::string& id, double, std::function<void(bool)> done) override {
        calls.push_back("achievement " + id);
        done(reportsSucceed);
    }
    bool signedIn = false;
};

class SocialTest : public testing::MetaFixture {
protected:
    SocialTest() {
        SceneService<SocialService>::Provide(*scene, &service);
        social = controllers->AddComponent<SocialController>();
    }
    // The service is a member here and dies before the base fixture that holds the scene. Clearing
    // the entry first keeps the scene from pointing at a destroyed object.
    ~SocialTest() override { SceneService<SocialService>::Provide(*scene, nullptr); }

    static AssetRef<SocialPlatformConf> Conf(const std::string& name, std::string defaultId) {
        auto conf = std::make_shared<SocialPlatformConf>();
        conf->SetName(name);
        // An empty id normally means no entry at all. The name "empty_id" is the exception: it
        // adds an entry whose id is blank, so that case can be told from a missing entry.
        if (!defaultId.empty() || name == "empty_id")
            conf->leaderboards.push_back({LeaderboardAppId::DEFAULT, std::move(defaultId)});
        return AssetRef<SocialPlatformConf>(conf, "defs/social/" + name);
    }

    ScriptedSocialService service;
    SocialController* social = nullptr;
};

// All three platforms get different ids, so the id in the recorded calls shows which configuration
// was chosen.
TEST_F(SocialTest, TheDesktopConfigurationGivesTheDesktopALeaderboard) {
    social->androidConf = Conf("android", "CgkI_android");
    social->iosConf = Conf("ios", "ios.best");
    social->desktopConf = Conf("desktop", "desktop.best");
    Activate();
    EXPECT_TRUE(social->HasLeaderboard(LeaderboardAppId::DEFAULT));
    social->ReportScoreToLeaderboard(420, LeaderboardAppId::DEFAULT);
    social->ShowLeaderboard(LeaderboardAppId::DEFAULT);
    EXPECT_THAT(service.calls, ::testing::ElementsAre("score desktop.best 420", "show desktop.best"));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Social auth result True"));
}

// An Android configuration alone must not be borrowed by the desktop: both the post and the show
// request stop before the service, and the show request warns.
TEST_F(SocialTest, WithoutAConfigurationForThisPlatformNothingIsPosted) {
    social->androidConf = Conf("android", "CgkI_android");
    Activate();
    EXPECT_FALSE(social->HasLeaderboard(LeaderboardAppId::DEFAULT));
    social->ReportScoreToLeaderboard(420, LeaderboardAppId::DEFAULT);
    social->ShowLeaderboard(LeaderboardAppId::DEFAULT);
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "ShowLeaderboard no conf, or no active social platform"));
}

TEST_F(SocialTest, AnEntryWithAnEmptyIdHidesTheButtonButStillPostsScores) {
    social->desktopConf = Conf("empty_id", "");
    Activate();
    EXPECT_FALSE(social->HasLeaderboard(LeaderboardAppId::DEFAULT));
    social->ReportScoreToLeaderboard(7, LeaderboardAppId::DEFAULT);
    // Two spaces, because the blank id sits between the separators: "score " + "" + " " + "7".
    EXPECT_THAT(service.calls, ::testing::ElementsAre("score  7"));
}

// The configuration exists but has no entries, unlike the test where none is set; the warning
// therefore names both the id and the configuration.
TEST_F(SocialTest, AConfigurationWithoutTheIdWarnsNamingIt) {
    auto conf = std::make_shared<SocialPlatformConf>();
    conf->SetName("social_desktop");
    social->desktopConf = AssetRef<SocialPlatformConf>(conf, "defs/social_desktop");
    Activate();
    EXPECT_FALSE(social->HasLeaderboard(LeaderboardAppId::DEFAULT));
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "No leaderboard defined for id DEFAULT in platform social_desktop"));
}

TEST_F(SocialTest, AFailedSignInStillAnnouncesTheAttempt) {
    service.signInSucceeds = false;
    int changes = 0;
    // Subscribed before Activate, because the sign-in is started and answered during it; a later
    // listener would miss the only change.
    social->OnAuthChanged.AddListener([&] { ++changes; });
    Activate();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(social->IsAuthenticated());
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Social auth result False"));
}

TEST_F(SocialTest, AchievementsAreReportedOnlyOnceLoadedAndFailuresAreLogged) {
    Activate();
    // Sent before Load, so it must go nowhere. The single entry expected further down also shows
    // it was dropped, not queued for later.
    social->ReportAchievement("p.first", 100);
    EXPECT_TRUE(service.calls.empty());
    social->Load({});
    EXPECT_TRUE(social->AchievementsLoaded());
    // Switched off only now, so the report reaches the service and is refused there, which is what
    // leads to the warning.
    service.reportsSucceed = false;
    social->ReportAchievement("p.first", 100);
    EXPECT_THAT(service.calls, ::testing::ElementsAre("achievement p.first"));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Failed to report achievement (p.first) progress (100)"));
}

TEST_F(SocialTest, WithNoActiveServiceSignInFailsAtOnce) {
    // The controller was added while the fake was in place, yet clearing the entry before Activate
    // is enough for it to find no service. The fake would have accepted the sign-in, so a false
    // answer can only come from its absence.
    SceneService<SocialService>::Provide(*scene, nullptr);
    Activate();
    bool answer = true;
    social->Authenticate([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_FALSE(social->IsAuthenticated());
}

// --- the desktop service

class DesktopSocialTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return temp / DesktopSocialService::FileName; }
    testing::TempFolder temp;
    LogCapture log;
};

TEST_F(DesktopSocialTest, KeepsTheBestScoresBoundedAndSurvivesARestart) {
    {
        // Lives only in this block, so the second instance below has nothing but the file to learn
        // from.
        DesktopSocialService service(File());
        bool signedIn = false;
        service.Authenticate([&](bool ok) { signedIn = ok; });
        EXPECT_TRUE(signedIn);
        for (int s = 1; s <= 150; ++s)
            service.ReportScore("best", s * 10, {});
        service.ReportScore("best", 5, {}); // below a full board: dropped
        service.ReportAchievementProgress("p.first", 100, {});
        service.ReportAchievementProgress("p.first", 20, {}); // never lowers
    }
    DesktopSocialService again(File());
    const std::vector<std::int64_t> scores = again.Scores("best");
    // Asserted rather than expected, since front and back of an empty list are undefined.
    ASSERT_EQ(scores.size(), DesktopSocialService::MaxScoresPerLeaderboard);
    EXPECT_EQ(scores.front(), 1500);
    // The scores run from 10 to 1500 in steps of 10. Keeping the best 100 leaves 1500 down to 510,
    // as (1500 - 510) / 10 + 1 = 100.
    EXPECT_EQ(scores.back(), 510);
    EXPECT_EQ(again.AchievementProgress().at("p.first"), 100);
    const std::string prefix = AtomicTemporaryPrefix(File());
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(prefix)) << "no temporary is left behind";
}

TEST_F(DesktopSocialTest, ABrokenFileIsKeptAsideAndTheBoardStartsEmpty) {
    // Four ways to be unreadable: not JSON, a score of the wrong type, a root that is not an
    // object, and a file one byte over the size limit.
    const std::vector<std::string> broken = {
        "not json", R"({"leaderboards":{"best":["x"]},"achievements":{}})", R"([1,2])",
        std::string(DesktopSocialService::MaxFileBytes + 1, ' ')};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text.substr(0, 40));
        // Starts each case with an empty folder; otherwise the file set aside by the previous case
        // would be counted too.
        std::filesystem::remove_all(temp.Path());
        std::filesystem::create_directories(temp.Path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the service opens the file.
        std::ofstream(File(), std::ios::binary) << text;
        log.Clear();
        DesktopSocialService service(File());
        EXPECT_TRUE(service.Scores("best").empty());
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
        std::size_t kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            kept += entry.path().filename().string().starts_with("social.json.unreadable-");
        EXPECT_EQ(kept, 1u);
        service.ReportScore("best", 3, {});
        // A new instance reads the score back, which proves that a good file took the place of the
        // broken one.
        EXPECT_EQ(DesktopSocialService(File()).Scores("best"), std::vector<std::int64_t>{3});
    }
}

// The file goes through the bounded reader: nesting, repeated keys and NUL bytes are refused with
// its reason (a deep file once crashed every launch), and the board starts empty.
TEST_F(DesktopSocialTest, TheFileIsReadByTheBoundedReader) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string text;
        const char* reason;
    };
    // The deep text is tried both as the whole file and inside an otherwise valid object. The last
    // text has 37 characters plus the NUL, hence the explicit length 38 and the reported offset
    // 37; without the length the string would end before the NUL.
    const std::vector<Case> cases = {
        {deep, "nested deeper than 256 levels"},
        {R"({"leaderboards":{},"achievements":{"x":)" + deep + "}}", "nested deeper than 256 levels"},
        {R"({"leaderboards":{"best":[1]},"leaderboards":{"best":[9]},"achievements":{}})",
         "duplicate key 'leaderboards'"},
        {std::string("{\"leaderboards\":{},\"achievements\":{}}\0", 38), "a NUL byte at offset 37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove_all(temp.Path());
        std::filesystem::create_directories(temp.Path());
        std::ofstream(File(), std::ios::binary) << c.text;
        log.Clear();
        DesktopSocialService service(File());
        EXPECT_TRUE(service.Scores("best").empty());
        // Asserted, because the next line takes the first message and there must be one.
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1u);
        EXPECT_THAT(log.Messages(LogLevel::ERROR).front(), ::testing::HasSubstr(c.reason));
        EXPECT_FALSE(std::filesystem::exists(File())) << "kept aside";
    }
}

TEST_F(DesktopSocialTest, ShowRequestsBecomeEventsForTheScreens) {
    DesktopSocialService service(File());
    std::vector<std::string> shown;
    service.onShowLeaderboard.AddListener([&](const std::string& id) { shown.push_back("board:" + id); });
    service.onShowAchievements.AddListener([&] { shown.push_back("achievements"); });
    service.ShowLeaderboard("best");
    // A request for all boards uses the same event as a single one, with an empty id, so it is
    // recorded as "board:". A listener has to treat the empty id as "all".
    service.ShowAllLeaderboards();
    service.ShowAchievements();
    EXPECT_THAT(shown, ::testing::ElementsAre("board:best", "board:", "achievements"));
}

} // namespace
} // namespace sb
