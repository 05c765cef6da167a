/*
 * Stands in for a publisher SDK by answering from settings, logging requests and recording calls
 * in order for later inspection. An ad request goes through Present, which hands it to the
 * installed presenter or, without one, answers at once. Interstitials are held back by a clock and
 * a count of games, both reset when one is shown. Completion callbacks may therefore run before
 * the requesting method returns, or later when a screen closes. The SDK must outlive a rewarded
 * video still on screen, since its callback reads the settings.
 */
#include "src/meta/LocalPublisherSdk.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace sb {

namespace {
const char* YesNo(bool value) {
    return value ? "true" : "false";
}
} // namespace

LocalPublisherSdk::LocalPublisherSdk(LocalPublisherSdkSettings settings, PreferenceReader preferences,
                                     const Clock* clock)
    : settings_(std::move(settings)), preferences_(std::move(preferences)) {
    // clock_ is a plain pointer in both cases: ownedClock_ keeps the fallback alive, while a clock
    // passed in belongs to the caller and must outlive this object.
    if (!clock) {
        ownedClock_ = std::make_unique<SystemClock>();
        clock = ownedClock_.get();
    }
    clock_ = clock;
    // The pacing interval also runs from launch: no interstitial in the first moments of play.
    lastInterstitialTime_ = clock_->RealSeconds();
}

std::unique_ptr<LocalPublisherSdk> LocalPublisherSdk::Create(ContentDatabase& content,
                                                             const LocalPublisherSdkOverrides& overrides,
                                                             std::string_view path) {
    // Later sources win: built-in defaults, then the asset, then the overrides. The interstitial
    // pacing has no override, so it comes from the asset or from the defaults of 30 seconds and 1
    // game.
    LocalPublisherSdkSettings settings;
    if (auto def = content.Load<LocalPublisherSdkDef>(path))
        settings = def->settings;
    overrides.ApplyTo(settings);
    return std::make_unique<LocalPublisherSdk>(std::move(settings), StoredPreferences());
}

void LocalPublisherSdk::Record(std::string operation, std::string argument) {
    calls_.push_back({std::move(operation), std::move(argument)});
}

// The outcome argument is used only when no screen shows the ad; otherwise the presenter's own
// answer is passed on.
void LocalPublisherSdk::Present(AdKind kind, const std::string& placement, bool outcome,
                                std::function<void(bool)> done) {
    if (!presenter_ || !settings_.videoScreens) {
        done(outcome);
        return;
    }
    // Whatever the presenter does, the caller hears back once.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(done));
    presenter_(kind, placement, [pending](bool watched) {
        if (*pending) {
            // The callback is emptied before it runs, so a second call, even one made from inside
            // fn, finds nothing. It is set to null by hand because a moved-from std::function has
            // no specified state. The shared pointer makes all copies of the lambda see this.
            auto fn = std::move(*pending);
            *pending = nullptr;
            fn(watched);
        }
    });
}

bool LocalPublisherSdk::IsRewardedVideoAvailable(bool showLogs) {
    Record("IsRewardedVideoAvailable", YesNo(showLogs));
    if (showLogs)
        Log::Info(fmt::format("Rewarded video available: {}", YesNo(settings_.rewardedVideoAvailable)));
    return settings_.rewardedVideoAvailable;
}

void LocalPublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete,
                                          std::optional<std::string> rewardedType) {
    const std::string placement = rewardedType.value_or("");
    Record("ShowRewardedVideo", placement);
    auto finish = [onComplete = std::move(onComplete)](bool earned) {
        if (onComplete)
            onComplete(earned);
    };
    // Checked before Present, so an unavailable video never reaches the presenter and the caller
    // gets false at once.
    if (!settings_.rewardedVideoAvailable) {
        Log::Info("Rewarded video requested but none is available");
        finish(false);
        return;
    }
    Log::Info(fmt::format("Rewarded video shown: {}", placement.empty() ? "(no placement)" : placement));
    // The reward needs both a full viewing and rewardedVideoEarned: a video watched to the end
    // with that setting off still reports false. The setting is read again when the ad ends, so a
    // change made meanwhile counts.
    Present(AdKind::REWARDED, placement, settings_.rewardedVideoEarned,
            [finish, this](bool watched) { finish(watched && settings_.rewardedVideoEarned); });
}

void LocalPublisherSdk::OnRewardedVideoButtonShown(const std::string& rewardedType) {
    Record("OnRewardedVideoButtonShown", rewardedType);
}

void LocalPublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                         std::optional<std::string> interstitialType) {
    const std::string type = interstitialType.value_or("");
    Record("ShowInterstitial", type);
    // The caller is told only that it may go on, so the same callback serves an ad that was shown
    // and one that was held back.
    auto finish = [onComplete = std::move(onComplete)](bool) {
        if (onComplete)
            onComplete();
    };
    const double now = clock_->RealSeconds();
    // Both limits must be met. With 30 seconds and 1 game, an ad shown at 100 and one game since,
    // a request at 125 is held back and one at 130 passes. ignoreConditions skips both tests, but
    // the ad it lets through still restarts the pacing.
    const bool due = ignoreConditions || (gamesSinceInterstitial_ >= settings_.interstitialMinGames &&
                                          now - lastInterstitialTime_ >= settings_.interstitialMinInterval);
    if (!due) {
        Log::Info("Interstitial not shown: paced");
        finish(false);
        return;
    }
    // Reset before Present, because its callback may run at once: a new request made from there
    // must already see this ad as the last one. The interval thus runs from the start of the ad,
    // not its end.
    lastInterstitialTime_ = now;
    gamesSinceInterstitial_ = 0;
    ++interstitialsShown_;
    Log::Info("Interstitial shown");
    Present(AdKind::INTERSTITIAL, type, true, finish);
}

void LocalPublisherSdk::IncrementGamesPlayed() {
    Record("IncrementGamesPlayed");
    ++gamesSinceInterstitial_;
}

void LocalPublisherSdk::ShowBanner(std::function<void()> /*onBannerDisplayed*/) {
    Record("ShowBanner");
    // No banner exists on this platform, so it is never reported as displayed.
    Log::Info("Banner requested (no banner on this platform)");
}

// Only onFailure is called, and before this method returns; onSuccess is ignored.
void LocalPublisherSdk::ShowCrossPromo(std::function<void()> /*onSuccess*/, std::function<void()> onFailure) {
    Record("ShowCrossPromo");
    Log::Info("Cross-promotion requested (no cross-promotion on this platform)");
    if (onFailure)
        onFailure();
}

void LocalPublisherSdk::HideCrossPromo() {
    Record("HideCrossPromo");
    Log::Info("Cross-promotion hidden");
}

void LocalPublisherSdk::OnGameInteractable() {
    Record("OnGameInteractable");
}

void LocalPublisherSdk::OnGameStarted() {
    Record("OnGameStarted");
}

void LocalPublisherSdk::OnGameFinished(bool levelComplete, double score,
                                       const std::map<std::string, std::string>& properties) {
    std::string argument = fmt::format("completed={} score={}", YesNo(levelComplete), score);
    // A std::map is walked in key order, so equal properties give equal text, such as
    // "completed=true score=12.5 a=1 b=2".
    for (const auto& [key, value] : properties)
        argument += fmt::format(" {}={}", key, value);
    Record("OnGameFinished", std::move(argument));
    // A finished run is a played game for the pacing, as with the publisher's own SDK.
    ++gamesSinceInterstitial_;
}

std::string LocalPublisherSdk::GetPlayerCohortName() {
    std::string cohort = settings_.cohort;
    // Read anew on each call, so a cohort forced while the game runs shows at the next request. An
    // empty stored value does not count as forced and leaves the cohort from the settings.
    if (preferences_)
        if (std::optional<std::string> forced = preferences_(CohortPreferenceKey); forced && !forced->empty())
            cohort = *forced;
    Record("GetPlayerCohortName", cohort);
    return cohort;
}

void LocalPublisherSdk::RequestPrivacyApplicability(std::function<void(bool)> onAnswer) {
    Record("RequestPrivacyApplicability", YesNo(settings_.privacyApplicable));
    Log::Info(fmt::format("Privacy applicability requested: {}", YesNo(settings_.privacyApplicable)));
    if (onAnswer)
        onAnswer(settings_.privacyApplicable);
}

void LocalPublisherSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    Record("ShowGDPRSettings");
    if (!privacyPresenter_) {
        // Headless there is no screen: the request is logged and the screen counts as closed at once.
        Log::Info("Privacy settings requested (no privacy screen on this platform)");
        if (onSettingsClosed)
            onSettingsClosed();
        return;
    }
    Log::Info("Privacy settings shown");
    // Whatever the screen does, the caller hears back once.
    auto pending = std::make_shared<std::function<void()>>(std::move(onSettingsClosed));
    privacyPresenter_([pending] {
        // The exchange empties the shared callback before running it, so a repeated close does
        // nothing. A caller that passed no callback ends in the same empty case.
        if (auto fn = std::exchange(*pending, nullptr))
            fn();
    });
}

LocalPublisherSdk::PreferenceReader StoredPreferences() {
    return [](std::string_view key) -> std::optional<std::string> {
        Preferences& prefs = Preferences::Shared();
        // Tells a missing key, which gives no value, from a key stored with an empty text.
        if (!prefs.HasKey(key))
            return std::nullopt;
        return prefs.GetString(key);
    };
}

} // namespace sb
