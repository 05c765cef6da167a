/*
 * Installs a presenter in the scene's LocalPublisherSdk while enabled, passing its ad requests to
 * the ads controller and turning the results into the SDK's yes or no.
 */
#include "src/meta/LocalSdkAdsPresenter.h"

#include "src/meta/LocalPublisherSdk.h"
#include "src/services/SceneService.h"

namespace sb {

void LocalSdkAdsPresenter::OnEnable() {
    auto* sdk = dynamic_cast<LocalPublisherSdk*>(SceneService<PublisherSdk>::Of(GetScene()));
    if (!sdk)
        return;
    const Ref<LocalSdkAdsPresenter> self(this);
    sdk->SetPresenter(
        [self](LocalPublisherSdk::AdKind kind, const std::string&, std::function<void(bool)> done) {
            Ads::AdsController* ads = self ? self->ads.Get() : nullptr;
            if (kind == LocalPublisherSdk::AdKind::REWARDED) {
                // Answering true does not grant the reward by itself: the SDK still combines it
                // with rewardedVideoEarned.
                if (!ads || !ads->RewardedVideoReady())
                    return done(true);
                ads->ShowRewardedAd([done](Ads::AdResult r) { done(r == Ads::AdResult::Finished); });
            } else {
                if (!ads || !ads->provider || !ads->provider->InterstitialReady())
                    return done(true);
                // The result is ignored, so a skipped interstitial completes like a finished one.
                ads->ShowVideoAd([done](Ads::AdResult) { done(true); });
            }
        });
    installed = true;
}

void LocalSdkAdsPresenter::OnDisable() {
    // Without this test, a component that never installed a presenter would clear one set by
    // someone else.
    if (!installed)
        return;
    installed = false;
    if (auto* sdk = dynamic_cast<LocalPublisherSdk*>(SceneService<PublisherSdk>::Of(GetScene())))
        sdk->SetPresenter(nullptr);
}

void LocalSdkAdsPresenter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ads", ads);
}

} // namespace sb
