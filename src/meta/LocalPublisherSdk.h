#pragma once

#include "engine/base/Clock.h"
#include "src/meta/LocalPublisherSdkDef.h"
#include "src/services/PublisherSdk.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class ContentDatabase;

// The publisher SDK on desktop and in tests: rewarded videos answer from the settings, interstitials
// follow a pacing of their own, banner, cross-promotion and privacy requests are logged, and every
// call is recorded.
class LocalPublisherSdk final : public PublisherSdk {
public:
    // The stored preference holding a forced cohort (written by the debug cohort override).
    static constexpr const char* CohortPreferenceKey = "Quenza_Cohort";

    // Reads one stored preference: its value when present.
    using PreferenceReader = std::function<std::optional<std::string>(std::string_view key)>;

    enum class AdKind { REWARDED, INTERSTITIAL };
    // Shows an ad on screen (the fake video screens) and calls done once, with true when it was
    // watched to the end.
    using AdPresenter =
        std::function<void(AdKind kind, const std::string& placement, std::function<void(bool)> done)>;

    struct Call {
        std::string operation;
        std::string argument;
        friend bool operator==(const Call&, const Call&) = default;
    };

    explicit LocalPublisherSdk(LocalPublisherSdkSettings settings = {}, PreferenceReader preferences = {},
                               const Clock* clock = nullptr);

    // The settings authored in `path` (a LocalPublisherSdkDef), with the overrides on top; the
    // defaults when the asset cannot be loaded (logged). Reads the game's stored preferences.
    static std::unique_ptr<LocalPublisherSdk> Create(ContentDatabase& content,
                                                     const LocalPublisherSdkOverrides& overrides,
                                                     std::string_view path = "defs/publisher_sdk");

    // Shows the privacy screen and calls closed once, when the player has closed it.
    using PrivacyPresenter = std::function<void(std::function<void()> closed)>;

    LocalPublisherSdkSettings& Settings() { return settings_; }
    void SetPresenter(AdPresenter presenter) { presenter_ = std::move(presenter); }
    void SetPrivacyPresenter(PrivacyPresenter presenter) { privacyPresenter_ = std::move(presenter); }
    bool HasPrivacyPresenter() const { return static_cast<bool>(privacyPresenter_); }

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    std::int32_t GamesSinceInterstitial() const { return gamesSinceInterstitial_; }
    std::int32_t InterstitialsShown() const { return interstitialsShown_; }

    bool IsRewardedVideoAvailable(bool showLogs) override;
    void ShowRewardedVideo(std::function<void(bool)> onComplete,
                           std::optional<std::string> rewardedType) override;
    void OnRewardedVideoButtonShown(const std::string& rewardedType) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          std::optional<std::string> interstitialType) override;
    void IncrementGamesPlayed() override;
    void ShowBanner(std::function<void()> onBannerDisplayed) override;
    void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void HideCrossPromo() override;
    void OnGameInteractable() override;
    void OnGameStarted() override;
    void OnGameFinished(bool levelComplete, double score,
                        const std::map<std::string, std::string>& properties) override;
    std::string GetPlayerCohortName() override;
    void RequestPrivacyApplicability(std::function<void(bool)> onAnswer) override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;

private:
    void Record(std::string operation, std::string argument = {});
    void Present(AdKind kind, const std::string& placement, bool outcome, std::function<void(bool)> done);

    LocalPublisherSdkSettings settings_;
    PreferenceReader preferences_;
    std::unique_ptr<Clock> ownedClock_;
    const Clock* clock_;
    AdPresenter presenter_;
    PrivacyPresenter privacyPresenter_;
    std::vector<Call> calls_;
    double lastInterstitialTime_ = 0;
    std::int32_t gamesSinceInterstitial_ = 0;
    std::int32_t interstitialsShown_ = 0;
};

// The game's stored preferences as a PreferenceReader.
LocalPublisherSdk::PreferenceReader StoredPreferences();

} // namespace sb
