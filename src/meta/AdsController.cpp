/*
 * Passes ad requests to the plugged-in provider after checking that one exists and has the ad
 * ready. A full-screen request that cannot be shown answers its callback at once with Failed, so
 * the caller is not left waiting; otherwise the provider takes over the callback. Banner calls
 * have no callback and only log the reason.
 */
#include "src/meta/AdsController.h"

#include "engine/base/Log.h"

namespace sb {

template <>
const EnumInfo& EnumInfoOf<Ads::AdResult>() {
    // These names and numbers repeat the AdResult enumerators and must change together with them.
    static const EnumInfo info{"AdResult", {{"Finished", 0}, {"Skipped", 1}, {"Failed", 2}}};
    return info;
}

namespace Ads {

namespace {
// Tests the callback first, because calling an empty std::function throws.
void Fail(const AdCallback& callback) {
    if (callback)
        callback(AdResult::Failed);
}
} // namespace

void AdsController::ShowVideoAd(AdCallback callback) {
    Log::Info("ShowVideoAd", this);
    if (!provider) {
        Log::Error("No video provider defined", this);
        Fail(callback);
    } else if (provider->InterstitialReady()) {
        // Moved, so the callback must not be used here afterwards; the failing branches still hold
        // it intact.
        provider->ShowInterstitialAd(std::move(callback));
    } else {
        Log::Info("Interstitial ad provider not ready", this);
        Fail(callback);
    }
}

void AdsController::ShowRewardedAd(AdCallback callback) {
    Log::Info("ShowRewardedAd", this);
    if (!provider) {
        Log::Error("No video provider defined", this);
        Fail(callback);
    } else if (provider->RewardedReady()) {
        provider->ShowRewardedAd(std::move(callback));
    } else {
        Log::Info("Rewarded ad provider not ready", this);
        Fail(callback);
    }
}

bool AdsController::RewardedVideoReady() {
    return provider && provider->RewardedReady();
}

bool AdsController::BannerReady() {
    return provider && provider->BannerReady();
}

void AdsController::ShowBanner() {
    Log::Info("ShowBanner", this);
    if (!provider)
        Log::Error("No video provider defined", this);
    else if (provider->BannerReady())
        provider->ShowBanner();
    else
        Log::Info("Banner ad provider not ready", this);
}

void AdsController::HideBanner() {
    Log::Info("HideBanner", this);
    if (!provider)
        Log::Error("No video provider defined", this);
    else
        provider->HideBanner();
}

void AdsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("provider", provider);
}

} // namespace Ads
} // namespace sb
