// The fake video screens as the game ships them: the gauge fills and the seconds count down over the
// ad's length on the unscaled clock, skip is offered while it plays, finish only at the end, and the
// local SDK's videos play on them or, with the screens turned off, end at once.
#include "engine/assets/ContentDatabase.h"
#include "src/game/GameTypes.h"
#include "src/meta/AdsController.h"
#include "src/meta/FakeAdsProvider.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/meta/LocalSdkAdsPresenter.h"
#include "src/meta/UIFakeVideoAd.h"
#include "src/services/SceneService.h"
#include "tests/support/UiFixture.h"

namespace sb::testing {
namespace {

// Runs against the real template from the content directory, so a renamed child or a lost
// component in the shipped screens fails here. If the template cannot be loaded, the constructor
// records a failure and ads stays null.
class FakeVideoScreenTest : public UiFixture {
protected:
    FakeVideoScreenTest() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
        std::string error;
        auto t = content.LoadTemplate("templates/ui/fake_video", error);
        EXPECT_TRUE(t) << error;
        if (t)
            ads = scene->Instantiate(*t, {});
    }

    // Gives null when the template, the object or the component is missing, which lets a test
    // assert on it before going on.
    Ads::UIFakeVideoAd* Screen(const std::string& name) {
        SceneObject* o = ads ? ads->Find(name) : nullptr;
        return o ? o->GetComponent<Ads::UIFakeVideoAd>() : nullptr;
    }
    // Asks for the whole chain of parents, so a button counts as hidden when its screen is. The
    // path must exist.
    bool Shown(const std::string& path) { return ads->Find(path)->ActiveInHierarchy(); }

    ContentDatabase content;
    SceneObject* ads = nullptr;
};

// Both screens go through the same course: start, one second in, the end, then the press on
// finish.
TEST_F(FakeVideoScreenTest, TheGaugeFillsTheSecondsCountDownAndFinishComesAtTheEnd) {
    for (const std::string name : {"Interstitial", "Rewarded"}) {
        SCOPED_TRACE(name);
        Ads::UIFakeVideoAd* ad = Screen(name);
        ASSERT_NE(ad, nullptr);
        auto* fill = ads->Find(name + "/Video/Gauge/Fill")->GetComponent<Image>();
        auto* seconds = ads->Find(name + "/Clock/Seconds")->GetComponent<TextGraphic>();
        std::optional<Ads::AdResult> result;
        scene->Time().SetTimeScale(0); // a paused game: the ad plays on regardless
        ad->Show([&](Ads::AdResult r) { result = r; });
        EXPECT_EQ(fill->FillAmount(), 0.0f);
        EXPECT_EQ(seconds->Text(), std::to_string(static_cast<int>(ad->duration)));
        EXPECT_FALSE(Shown(name + "/Finish"));
        EXPECT_TRUE(Shown(name + "/Skip"));

        StepSeconds(1.0);
        EXPECT_NEAR(fill->FillAmount(), 1.0f / ad->duration, 0.02f);
        EXPECT_EQ(seconds->Text(), std::to_string(static_cast<int>(ad->duration) - 1));
        // The rest of the ad plus 0.05 seconds ends just past its length, and the gauge must stop
        // at exactly 1 there.
        StepSeconds(ad->duration - 1.0 + 0.05);
        EXPECT_EQ(fill->FillAmount(), 1.0f);
        EXPECT_EQ(seconds->Text(), "0");
        EXPECT_TRUE(Shown(name + "/Finish"));
        EXPECT_FALSE(Shown(name + "/Skip")) << "nothing left to skip";
        // Reaching the end does not answer the caller. The result comes only when finish is
        // pressed.
        EXPECT_FALSE(result);
        ad->Finish();
        EXPECT_EQ(result, Ads::AdResult::Finished);
        EXPECT_FALSE(ad->Owner().ActiveSelf());
        // The scene is shared by both passes, so the normal time scale is put back.
        scene->Time().SetTimeScale(1);
    }
}

TEST_F(FakeVideoScreenTest, AScreenThatMayNotBeSkippedOffersNoSkip) {
    Ads::UIFakeVideoAd* ad = Screen("Rewarded");
    ad->canSkip = false;
    std::optional<Ads::AdResult> result;
    ad->Show([&](Ads::AdResult r) { result = r; });
    Step();
    EXPECT_FALSE(Shown("Rewarded/Skip"));
    // Called directly, past the hidden button, so the screen itself must refuse: no result is
    // given and it stays open.
    ad->Skip();
    EXPECT_FALSE(result);
    EXPECT_TRUE(ad->Owner().ActiveSelf());
}

// Each pass builds its own SDK, provider and controller around the same two screens, and takes
// them down again at its end.
TEST_F(FakeVideoScreenTest, TheLocalSdkPlaysItsVideosOnTheScreensUnlessTheyAreTurnedOff) {
    for (const bool screens : {true, false}) {
        SCOPED_TRACE(screens);
        LocalPublisherSdkSettings settings;
        settings.videoScreens = screens;
        LocalPublisherSdk sdk(settings);
        SceneService<PublisherSdk>::Provide(*scene, &sdk);
        SceneObject* meta = scene->CreateObject("Meta");
        auto* provider = meta->AddComponent<Ads::FakeAdsProvider>();
        provider->fakeVideoAdObj = Ref<Ads::UIFakeVideoAd>(Screen("Interstitial"));
        provider->fakeRewardedVideoAdObj = Ref<Ads::UIFakeVideoAd>(Screen("Rewarded"));
        auto* controller = meta->AddComponent<Ads::AdsController>();
        controller->provider = Ref<Ads::IAdsProvider>(provider);
        meta->AddComponent<LocalSdkAdsPresenter>()->ads = Ref<Ads::AdsController>(controller);
        // Gives the new components a frame to start before the first video is asked for.
        Step();

        std::optional<bool> earned;
        sdk.ShowRewardedVideo([&](bool e) { earned = e; }, std::string("GameOver_Continue"));
        if (!screens) {
            EXPECT_EQ(earned, true) << "answered at once from the settings";
            EXPECT_FALSE(Screen("Rewarded")->Owner().ActiveSelf());
        } else {
            // Checks that there is no answer yet, not that the answer is no. The comparison with
            // false after the skip does need an answer to have arrived.
            EXPECT_FALSE(earned);
            EXPECT_TRUE(Screen("Rewarded")->Owner().ActiveSelf());
            StepSeconds(1);
            Screen("Rewarded")->Skip(); // closed early: no reward
            EXPECT_EQ(earned, false);
            // Emptied so that the answer to the second video cannot be mistaken for the first
            // one's.
            earned.reset();
            sdk.ShowRewardedVideo([&](bool e) { earned = e; }, std::string("GameOver_Continue"));
            StepSeconds(Screen("Rewarded")->duration + 0.1);
            Screen("Rewarded")->Finish();
            EXPECT_EQ(earned, true);
        }
        // The SDK is local to this pass, so the components that use it go first and the service is
        // cleared before it leaves scope.
        scene->DestroyImmediate(meta);
        SceneService<PublisherSdk>::Provide(*scene, nullptr);
    }
}

} // namespace
} // namespace sb::testing
