/*
 * Routes ad requests to a fake video screen when one is assigned and otherwise answers them with a
 * failure; the network provider answers with a failure in every case.
 */
#include "src/meta/FakeAdsProvider.h"

namespace sb::Ads {

namespace {
// An empty callback is skipped, so a caller may pass none.
void Fail(const AdCallback& callback) {
    if (callback)
        callback(AdResult::Failed);
}
} // namespace

void FakeAdsProvider::ShowInterstitialAd(AdCallback callback) {
    // The callback moves to the screen, which then has to deliver the result; without a screen the
    // failure arrives before this method returns.
    if (fakeVideoAdObj)
        fakeVideoAdObj->Show(std::move(callback));
    else
        Fail(callback);
}

void FakeAdsProvider::ShowRewardedAd(AdCallback callback) {
    if (fakeRewardedVideoAdObj)
        fakeRewardedVideoAdObj->Show(std::move(callback));
    else
        Fail(callback);
}

void FakeAdsProvider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fakeVideoAdObj", fakeVideoAdObj);
    r.Field("fakeRewardedVideoAdObj", fakeRewardedVideoAdObj);
}

void NetworkAdsProvider::ShowInterstitialAd(AdCallback callback) {
    Fail(callback);
}

void NetworkAdsProvider::ShowRewardedAd(AdCallback callback) {
    Fail(callback);
}

void NetworkAdsProvider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rewardedPlacementId", rewardedPlacementId);
    r.Field("simplePlacementId", simplePlacementId);
    r.Field("bannerPlacementId", bannerPlacementId);
    r.Field("androidGameId", androidGameId);
    r.Field("iosGameId", iosGameId);
}

} // namespace sb::Ads
