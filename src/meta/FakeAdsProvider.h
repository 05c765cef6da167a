#pragma once

#include "src/meta/IAdsProvider.h"
#include "src/meta/UIFakeVideoAd.h"

namespace sb::Ads {

// Ads for development: the fake video screens stand in for the network's videos. No banner.
class FakeAdsProvider : public IAdsProvider {
    SB_OBJECT(FakeAdsProvider, IAdsProvider)
public:
    Ref<UIFakeVideoAd> fakeVideoAdObj;
    Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;

    bool InterstitialReady() override { return static_cast<bool>(fakeVideoAdObj); }
    void ShowInterstitialAd(AdCallback callback) override;
    bool RewardedReady() override { return static_cast<bool>(fakeRewardedVideoAdObj); }
    void ShowRewardedAd(AdCallback callback) override;

    void Reflect(Reflector& r) override;
};

// An ad network's provider. No network is linked into this game, so it is never ready and every
// request fails at once.
class NetworkAdsProvider : public IAdsProvider {
    SB_OBJECT(NetworkAdsProvider, IAdsProvider)
public:
    std::string rewardedPlacementId = "rewardedVideo";
    std::string simplePlacementId = "video";
    std::string bannerPlacementId = "banner";
    std::string androidGameId;
    std::string iosGameId;

    bool InterstitialReady() override { return false; }
    void ShowInterstitialAd(AdCallback callback) override;
    bool RewardedReady() override { return false; }
    void ShowRewardedAd(AdCallback callback) override;

    void Reflect(Reflector& r) override;
};

} // namespace sb::Ads
