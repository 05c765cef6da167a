/*
 * Checks the path of an ad request from the controller through its provider to a fake screen, and
 * the result that comes back through the callback. The controller itself shows nothing: with no
 * provider, or one that is not ready, it reports failure. The fake screens run for two seconds of
 * stepped time and answer when a test presses Finish or Skip. The last test adds the local
 * publisher SDK in front, with a presenter that passes its requests to the same controller.
 */
#include "src/meta/AdsController.h"
#include "src/meta/FakeAdsProvider.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/meta/LocalSdkAdsPresenter.h"
#include "src/services/SceneService.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <optional>

namespace sb {
namespace {

using Ads::AdResult;

class AdsTest : public testing::SceneFixture {
protected:
    // The controller starts without a provider; each test chooses one. The two screens differ in
    // whether they may be skipped.
    AdsTest() {
        SceneObject* root = scene->CreateObject("Ads");
        ads = root->AddComponent<Ads::AdsController>();
        video = MakeScreen("FakeVideo", false);
        rewarded = MakeScreen("FakeRewarded", true);
    }
    Ads::UIFakeVideoAd* MakeScreen(const std::string& name, bool canSkip) {
        SceneObject* screen = scene->CreateObject(name);
        SceneObject* button = scene->CreateObject("Finish", screen);
        auto* ad = screen->AddComponent<Ads::UIFakeVideoAd>();
        ad->duration = 2;
        ad->canSkip = canSkip;
        ad->finishButton = Ref<SceneObject>(button);
        // Screens wait switched off; showing an ad switches one on.
        screen->SetActive(false);
        return ad;
    }
    // A screen that is not asked for is left unset on the provider, which is how the tests get a
    // provider that is not ready.
    Ads::FakeAdsProvider* UseFakeProvider(bool withVideo, bool withRewarded) {
        auto* provider = ads->Owner().AddComponent<Ads::FakeAdsProvider>();
        if (withVideo)
            provider->fakeVideoAdObj = Ref<Ads::UIFakeVideoAd>(video);
        if (withRewarded)
            provider->fakeRewardedVideoAdObj = Ref<Ads::UIFakeVideoAd>(rewarded);
        ads->provider = Ref<Ads::IAdsProvider>(provider);
        return provider;
    }

    Ads::AdsController* ads = nullptr;
    Ads::UIFakeVideoAd* video = nullptr;
    Ads::UIFakeVideoAd* rewarded = nullptr;
    std::vector<AdResult> results;
    // Collects results in order, so a test can also see that a callback did not come or came only
    // once.
    Ads::AdCallback record = [this](AdResult r) { results.push_back(r); };
};

TEST_F(AdsTest, WithoutAProviderEveryRequestFailsWithAnError) {
    ads->ShowVideoAd(record);
    ads->ShowRewardedAd(record);
    ads->ShowBanner();
    EXPECT_THAT(results, ::testing::ElementsAre(AdResult::Failed, AdResult::Failed));
    EXPECT_FALSE(ads->RewardedVideoReady());
    EXPECT_FALSE(ads->BannerReady());
    // Exactly three errors, one for each Show call: the two readiness questions must answer false
    // without logging.
    EXPECT_EQ(log.Messages(LogLevel::ERROR), std::vector<std::string>(3, "No video provider defined"));
}

// Having a provider that is not ready is reported as information, not as an error, but the
// callbacks still get Failed so that callers are not left waiting.
TEST_F(AdsTest, AProviderWithoutScreensIsNotReadyAndFails) {
    UseFakeProvider(false, false);
    ads->ShowVideoAd(record);
    ads->ShowRewardedAd(record);
    ads->ShowBanner();
    EXPECT_THAT(results, ::testing::ElementsAre(AdResult::Failed, AdResult::Failed));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Interstitial ad provider not ready"));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Rewarded ad provider not ready"));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, "Banner ad provider not ready"));
}

TEST_F(AdsTest, TheFakeVideoOffersItsFinishButtonAfterItsDurationOfUnscaledTime) {
    UseFakeProvider(true, true);
    scene->Time().SetTimeScale(0); // a paused game: the video still runs
    ads->ShowVideoAd(record);
    EXPECT_TRUE(video->Owner().ActiveSelf());
    // Sixty steps of 1/60 s are one of the two seconds, so the gauge stands at half and the button
    // is still hidden.
    Step(60);
    EXPECT_FALSE(video->finishButton->ActiveSelf());
    EXPECT_NEAR(video->GaugeRatio(), 0.5f, 0.02f);
    video->Skip(); // this one cannot be skipped
    EXPECT_TRUE(results.empty());
    // The total is now 121 steps, one more than two seconds need, so rounding in the summed time
    // cannot keep the button hidden.
    Step(61);
    EXPECT_TRUE(video->finishButton->ActiveSelf());
    video->Finish();
    EXPECT_THAT(results, ::testing::ElementsAre(AdResult::Finished));
    EXPECT_FALSE(video->Owner().ActiveSelf());
    video->Finish(); // no callback left: nothing more
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdsTest, ASkippableRewardedVideoCallsBackSkipped) {
    UseFakeProvider(false, true);
    EXPECT_TRUE(ads->RewardedVideoReady());
    ads->ShowRewardedAd(record);
    Step();
    // After a single step the video is far from its end: skipping does not wait for the duration.
    rewarded->Skip();
    EXPECT_THAT(results, ::testing::ElementsAre(AdResult::Skipped));
}

// Setting this provider changes nothing for callers: no rewarded video is ever ready, and both
// kinds of request come back as Failed.
TEST_F(AdsTest, TheNetworkProviderIsInert) {
    auto* network = ads->Owner().AddComponent<Ads::NetworkAdsProvider>();
    ads->provider = Ref<Ads::IAdsProvider>(network);
    EXPECT_EQ(network->rewardedPlacementId, "rewardedVideo");
    EXPECT_FALSE(ads->RewardedVideoReady());
    ads->ShowRewardedAd(record);
    ads->ShowVideoAd(record);
    EXPECT_THAT(results, ::testing::ElementsAre(AdResult::Failed, AdResult::Failed));
}

TEST_F(AdsTest, TheLocalSdkShowsItsVideosOnTheFakeScreens) {
    LocalPublisherSdk sdk;
    SceneService<PublisherSdk>::Provide(*scene, &sdk);
    UseFakeProvider(true, true);
    SceneObject* bridge = scene->CreateObject("Bridge");
    // Kept inactive while the presenter is added and given its controller, so it has what it needs
    // when the object is switched on.
    bridge->SetActive(false);
    bridge->AddComponent<LocalSdkAdsPresenter>()->ads = Ref<Ads::AdsController>(ads);
    bridge->SetActive(true);

    struct Case {
        const char* name;
        bool skip;
        bool earned;
    };
    for (const Case c : {Case{"watched to the end", false, true}, Case{"skipped", true, false}}) {
        SCOPED_TRACE(c.name);
        // Stays empty until the callback runs, which tells "no answer yet" from the answer false.
        std::optional<bool> earned;
        sdk.ShowRewardedVideo([&](bool e) { earned = e; }, "double_pending_currency");
        EXPECT_FALSE(earned.has_value()) << "the answer waits for the screen";
        // 130 steps are about 2.2 s, past the screen's duration, so Finish is on offer.
        Step(130);
        // Finishing earns the reward and skipping does not; the SDK's callback gets only that yes
        // or no.
        c.skip ? rewarded->Skip() : rewarded->Finish();
        EXPECT_EQ(earned, c.earned);
    }
    bool closed = false;
    sdk.ShowInterstitial([&] { closed = true; }, true, std::nullopt);
    EXPECT_TRUE(video->Owner().ActiveSelf());
    Step(130);
    video->Finish();
    EXPECT_TRUE(closed);

    // Removes the presenter at once, so the request below finds nobody to show it and the SDK
    // gives the reward itself.
    scene->DestroyImmediate(bridge);
    std::optional<bool> earned;
    sdk.ShowRewardedVideo([&](bool e) { earned = e; }, "norvik_debug_ad");
    EXPECT_EQ(earned, true) << "without the presenter the SDK answers at once";
    // The SDK is a local variable and the scene outlives it, so the service is withdrawn before
    // the pointer would dangle.
    SceneService<PublisherSdk>::Provide(*scene, nullptr);
}

} // namespace
} // namespace sb
