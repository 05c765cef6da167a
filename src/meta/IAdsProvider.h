/*
 * Defines the contract for ad sources: a readiness query and a show request for each kind, with
 * the result of a video going to the callback.
 */
#pragma once

#include "engine/scene/Component.h"
#include "src/meta/AdsTypes.h"

namespace sb::Ads {

// Where the toolkit's ad layer gets its advertisements.
class IAdsProvider : public Component {
    SB_OBJECT(IAdsProvider, Component)
public:
    virtual bool InterstitialReady() = 0;
    virtual void ShowInterstitialAd(AdCallback callback) = 0;
    virtual bool RewardedReady() = 0;
    virtual void ShowRewardedAd(AdCallback callback) = 0;
    // Banners are optional: these defaults report none ready and do nothing.
    virtual bool BannerReady() { return false; }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
};

} // namespace sb::Ads
