/*
 * Checks how the local publisher SDK answers from its settings: which cohort it reports, when
 * rewarded videos and interstitials count as shown, and how their callbacks are run. Where time or
 * stored preferences matter, a manual clock and a map supply them, so the test decides both. The
 * last test goes through the scene service instead, where a cohort provider finds the SDK of the
 * scene it belongs to.
 */
#include "src/meta/LocalPublisherSdk.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "src/meta/PublisherSdkABCohortProvider.h"
#include "src/services/SceneService.h"

#include <gmock/gmock.h>

#include <map>

namespace sb {
namespace {

using Call = LocalPublisherSdk::Call;
using ::testing::ElementsAre;

// Stored preferences as a test sees them.
struct FakePreferences {
    // The transparent comparison lets find take the string_view key without building a string.
    std::map<std::string, std::string, std::less<>> values;
    // The returned function keeps a pointer to this object, which therefore has to outlive any SDK
    // that is given the reader.
    LocalPublisherSdk::PreferenceReader Reader() {
        return [this](std::string_view key) -> std::optional<std::string> {
            auto it = values.find(key);
            return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    }
};

TEST(LocalPublisherSdk, TheCohortComesFromTheStoredPreferenceThenTheSettingElseNone) {
    struct Case {
        std::optional<std::string> stored;
        std::string setting;
        std::string expected;
    };
    const Case cases[] = {
        {"forced", "configured", "forced"},
        {std::nullopt, "configured", "configured"},
        {std::nullopt, "", ""},
        {"", "configured", "configured"}, // an emptied override forces nothing
    };
    for (const Case& c : cases) {
        FakePreferences prefs;
        // When nothing is stored the key stays absent, so the reader returns nullopt and the
        // setting decides.
        if (c.stored)
            prefs.values["Quenza_Cohort"] = *c.stored;
        LocalPublisherSdkSettings settings;
        settings.cohort = c.setting;
        LocalPublisherSdk sdk(settings, prefs.Reader());
        EXPECT_EQ(sdk.GetPlayerCohortName(), c.expected);
    }
}

TEST(LocalPublisherSdk, RewardedVideosAnswerFromTheSettingsOnceEach) {
    struct Case {
        bool available;
        bool earned;
        bool expected;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        LocalPublisherSdkSettings settings;
        settings.rewardedVideoAvailable = c.available;
        settings.rewardedVideoEarned = c.earned;
        LocalPublisherSdk sdk(settings);
        EXPECT_EQ(sdk.IsRewardedVideoAvailable(true), c.available);
        // A list and not a flag, so a callback run twice would show as two entries.
        std::vector<bool> results;
        sdk.ShowRewardedVideo([&](bool ok) { results.push_back(ok); }, "GameOver_Continue");
        EXPECT_THAT(results, ElementsAre(c.expected));
    }
}

TEST(LocalPublisherSdk, APresenterShowsTheVideoAndItsOutcomeIsReportedOnce) {
    LocalPublisherSdk sdk;
    std::function<void(bool)> finish;
    std::string shownPlacement;
    sdk.SetPresenter(
        [&](LocalPublisherSdk::AdKind kind, const std::string& placement, std::function<void(bool)> done) {
            EXPECT_EQ(kind, LocalPublisherSdk::AdKind::REWARDED);
            shownPlacement = placement;
            // Keeping the completion function holds the video open: the SDK has no outcome to pass
            // on until the test calls it.
            finish = std::move(done);
        });
    std::vector<bool> results;
    sdk.ShowRewardedVideo([&](bool ok) { results.push_back(ok); }, "double_pending_currency");
    EXPECT_TRUE(results.empty()); // still on screen
    EXPECT_EQ(shownPlacement, "double_pending_currency");
    finish(false);
    // The second call contradicts the first and has to be ignored, leaving the single false.
    finish(true);
    EXPECT_THAT(results, ElementsAre(false));
}

TEST(LocalPublisherSdk, InterstitialsWaitForTheIntervalAndTheGamesAndAlwaysCallBack) {
    ManualClock clock;
    LocalPublisherSdkSettings settings;
    settings.interstitialMinInterval = 30;
    settings.interstitialMinGames = 2;
    LocalPublisherSdk sdk(settings, {}, &clock);
    int callbacks = 0;
    auto ask = [&] { sdk.ShowInterstitial([&] { ++callbacks; }, false, std::nullopt); };

    // 40 seconds are past the 30-second interval, so the single game played is the only reason for
    // the refusal.
    clock.AdvanceReal(40);
    sdk.IncrementGamesPlayed();
    ask(); // one game only
    EXPECT_EQ(sdk.InterstitialsShown(), 0);
    sdk.OnGameFinished(true, 12, {}); // a finished run counts as a game
    ask();
    EXPECT_EQ(sdk.InterstitialsShown(), 1);
    // Two more games meet the games condition, so only the 10 seconds since the last interstitial
    // hold back the next one. With 25 more it is 35 seconds and the interstitial is shown.
    sdk.IncrementGamesPlayed();
    sdk.IncrementGamesPlayed();
    clock.AdvanceReal(10);
    ask(); // too soon after the last one
    EXPECT_EQ(sdk.InterstitialsShown(), 1);
    clock.AdvanceReal(25);
    ask();
    EXPECT_EQ(sdk.InterstitialsShown(), 2);
    sdk.ShowInterstitial(nullptr, true, std::nullopt); // conditions ignored, no callback needed
    EXPECT_EQ(sdk.InterstitialsShown(), 3);
    // The four requests made through ask ran their callback, two with an interstitial and two
    // refused; the fifth passed none.
    EXPECT_EQ(callbacks, 4);
}

TEST(LocalPublisherSdk, NoInterstitialRightAfterLaunch) {
    ManualClock clock;
    LocalPublisherSdkSettings settings;
    settings.interstitialMinInterval = 30;
    // With no games required, the interval alone decides. It counts from the SDK's creation, and
    // exactly 30 seconds are enough.
    settings.interstitialMinGames = 0;
    LocalPublisherSdk sdk(settings, {}, &clock);
    sdk.ShowInterstitial(nullptr, false, std::nullopt);
    EXPECT_EQ(sdk.InterstitialsShown(), 0);
    clock.AdvanceReal(30);
    sdk.ShowInterstitial(nullptr, false, std::nullopt);
    EXPECT_EQ(sdk.InterstitialsShown(), 1);
}

TEST(LocalPublisherSdk, PrivacyBannerAndCrossPromotionAreAnsweredHonestlyAndLogged) {
    LogCapture log;
    LocalPublisherSdkSettings settings;
    settings.privacyApplicable = true;
    LocalPublisherSdk sdk(settings);
    std::vector<bool> privacy;
    sdk.RequestPrivacyApplicability([&](bool applies) { privacy.push_back(applies); });
    EXPECT_THAT(privacy, ElementsAre(true));
    // The banner and the cross-promotion share one displayed flag, so a success reported by either
    // would be caught.
    bool closed = false, displayed = false, failed = false;
    sdk.ShowGDPRSettings([&] { closed = true; });
    sdk.ShowBanner([&] { displayed = true; });
    sdk.ShowCrossPromo([&] { displayed = true; }, [&] { failed = true; });
    sdk.HideCrossPromo();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(displayed); // there is no banner or cross-promotion to show here
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Banner requested (no banner on this platform)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::INFO, "Privacy settings requested (no privacy screen on this platform)"));
}

TEST(LocalPublisherSdk, EveryCallIsRecordedInOrder) {
    LocalPublisherSdk sdk;
    sdk.OnGameStarted();
    sdk.OnRewardedVideoButtonShown("Core_FireMode");
    // Neither a callback nor a placement is required, and the call is recorded all the same.
    sdk.ShowRewardedVideo(nullptr, std::nullopt);
    sdk.OnGameFinished(false, 37, {});
    sdk.OnGameInteractable();
    EXPECT_THAT(sdk.Calls(),
                ElementsAre(Call{"OnGameStarted", ""}, Call{"OnRewardedVideoButtonShown", "Core_FireMode"},
                            Call{"ShowRewardedVideo", ""}, Call{"OnGameFinished", "completed=false score=37"},
                            Call{"OnGameInteractable", ""}));
}

TEST(LocalPublisherSdk, CommandLineOverridesReplaceOnlyWhatTheyName) {
    LocalPublisherSdkSettings settings;
    settings.cohort = "configured";
    settings.rewardedVideoEarned = true;
    LocalPublisherSdkOverrides overrides;
    // Only fields given a value here replace a setting: rewardedVideoEarned is not among them and
    // keeps its true.
    overrides.rewardedVideoAvailable = false;
    overrides.cohort = "cli";
    overrides.ApplyTo(settings);
    EXPECT_FALSE(settings.rewardedVideoAvailable);
    EXPECT_TRUE(settings.rewardedVideoEarned);
    EXPECT_EQ(settings.cohort, "cli");
}

// The provider asks the SDK of its own scene: one without an SDK, or a provider on no scene at all,
// has no cohort; two scenes with their own SDKs each see their own.
TEST(PublisherSdkABCohortProvider, ReportsTheCohortTheSdkOfItsSceneAssigns) {
    PublisherSdkABCohortProvider loose;
    EXPECT_EQ(loose.GetPlayerCohort(), "");
    LocalPublisherSdkSettings settings;
    settings.cohort = "canon_right";
    LocalPublisherSdk sdk(settings);
    // The first SDK is already built, so this change must not reach it: it goes on reporting
    // canon_right.
    settings.cohort = "lean";
    LocalPublisherSdk otherSdk(settings);
    Scene first(nullptr, "First"); // after the SDKs: a scene goes before the SDK it was handed
    Scene second(nullptr, "Second");
    auto* provider = first.CreateObject("Cohort")->AddComponent<PublisherSdkABCohortProvider>();
    auto* other = second.CreateObject("Cohort")->AddComponent<PublisherSdkABCohortProvider>();
    // The provider exists before its scene has an SDK and finds it once it is provided, so the
    // lookup has to happen at each call and not on creation.
    EXPECT_EQ(provider->GetPlayerCohort(), "");
    SceneService<PublisherSdk>::Provide(first, &sdk);
    EXPECT_EQ(provider->GetPlayerCohort(), "canon_right");
    EXPECT_EQ(other->GetPlayerCohort(), "") << "the other scene has no SDK";
    SceneService<PublisherSdk>::Provide(second, &otherSdk);
    EXPECT_EQ(other->GetPlayerCohort(), "lean");
    EXPECT_EQ(provider->GetPlayerCohort(), "canon_right");
    EXPECT_TRUE(provider->GetAvailableCohorts().empty());
}

} // namespace
} // namespace sb
