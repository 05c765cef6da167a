#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sb {

// The publisher's monetisation SDK as the game calls it: advertising, the player's A/B cohort,
// run notifications and the privacy screen. Every callback runs on the main thread, exactly once
// per request, also when nothing was shown. The game's assembly hands one to its scene, where the
// components find it (SceneService<PublisherSdk>); a scene without one skips the calls.
class PublisherSdk {
public:
    virtual ~PublisherSdk() = default;

    virtual bool IsRewardedVideoAvailable(bool showLogs) = 0;
    // onComplete(true) when the reward is earned. rewardedType is the placement name, or none.
    virtual void ShowRewardedVideo(std::function<void(bool)> onComplete,
                                   std::optional<std::string> rewardedType) = 0;
    virtual void OnRewardedVideoButtonShown(const std::string& rewardedType) = 0;
    // The SDK applies its own pacing unless ignoreConditions; onComplete (when given) runs in every case.
    virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                  std::optional<std::string> interstitialType) = 0;
    // One more game played, for the interstitial pacing.
    virtual void IncrementGamesPlayed() = 0;
    virtual void ShowBanner(std::function<void()> onBannerDisplayed) = 0;
    virtual void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    virtual void HideCrossPromo() = 0;
    virtual void OnGameInteractable() = 0;
    virtual void OnGameStarted() = 0;
    virtual void OnGameFinished(bool levelComplete, double score,
                                const std::map<std::string, std::string>& properties = {}) = 0;
    // The player's cohort, or empty.
    virtual std::string GetPlayerCohortName() = 0;
    // Whether the privacy-settings button is to be offered, at once or later.
    virtual void RequestPrivacyApplicability(std::function<void(bool)> onAnswer) = 0;
    virtual void ShowGDPRSettings(std::function<void()> onSettingsClosed) = 0;
};

} // namespace sb
