#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sb {

// How the local publisher SDK behaves on desktop and in tests.
struct LocalPublisherSdkSettings {
    bool rewardedVideoAvailable = true;
    // Whether a rewarded video, once shown, ends with the reward earned.
    bool rewardedVideoEarned = true;
    // Interstitial pacing: at least this many seconds and this many games played since the last one.
    float interstitialMinInterval = 30;
    std::int32_t interstitialMinGames = 1;
    bool privacyApplicable = false;
    // The cohort reported when no cohort is forced in the stored preferences.
    std::string cohort;
    // Whether videos play on the game's fake video screens (when the scene has them); off, they end at
    // once as the settings above say, which is what scripted runs that do not watch them want.
    bool videoScreens = true;

    void Reflect(Reflector& r) {
        r.Field("rewardedVideoAvailable", rewardedVideoAvailable);
        r.Field("rewardedVideoEarned", rewardedVideoEarned);
        r.Field("interstitialMinInterval", interstitialMinInterval);
        r.Field("interstitialMinGames", interstitialMinGames);
        r.Field("privacyApplicable", privacyApplicable);
        r.Field("cohort", cohort);
        r.Field("videoScreens", videoScreens);
    }
};

// What the command line may change in those settings.
struct LocalPublisherSdkOverrides {
    std::optional<bool> rewardedVideoAvailable;
    std::optional<bool> rewardedVideoEarned;
    std::optional<bool> privacyApplicable;
    std::optional<std::string> cohort;
    std::optional<bool> videoScreens;

    void ApplyTo(LocalPublisherSdkSettings& settings) const {
        if (rewardedVideoAvailable)
            settings.rewardedVideoAvailable = *rewardedVideoAvailable;
        if (rewardedVideoEarned)
            settings.rewardedVideoEarned = *rewardedVideoEarned;
        if (privacyApplicable)
            settings.privacyApplicable = *privacyApplicable;
        if (cohort)
            settings.cohort = *cohort;
        if (videoScreens)
            settings.videoScreens = *videoScreens;
    }
};

// The authored settings (content/defs/publisher_sdk).
class LocalPublisherSdkDef : public Asset {
    SB_OBJECT(LocalPublisherSdkDef, Asset)
public:
    LocalPublisherSdkSettings settings;

    void Reflect(Reflector& r) override { settings.Reflect(r); }
    bool OnLoaded(std::string& error) override {
        if (settings.interstitialMinInterval < 0 || settings.interstitialMinGames < 0) {
            error = "interstitial pacing values cannot be negative";
            return false;
        }
        return true;
    }
};

} // namespace sb
