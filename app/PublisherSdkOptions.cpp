/*
 * Ties the local SDK's switches to the fields of the overrides, with no logic of its own.
 */
#include "app/PublisherSdkOptions.h"

namespace sb {

// CLI11 keeps references to these fields and fills them while parsing, so overrides must outlive
// that. A switch that is not given leaves its field as it was.
void AddPublisherSdkOptions(CLI::App& app, LocalPublisherSdkOverrides& overrides) {
    app.add_option("--rewarded-available", overrides.rewardedVideoAvailable,
                   "Whether the local SDK has a rewarded video to show (true/false)");
    app.add_option("--rewarded-earned", overrides.rewardedVideoEarned,
                   "Whether a shown rewarded video ends with the reward earned (true/false)");
    app.add_option("--privacy-applicable", overrides.privacyApplicable,
                   "Whether the privacy-settings button is offered (true/false)");
    app.add_option("--ad-screens", overrides.videoScreens,
                   "Whether videos play on the fake video screens (true/false); false ends them at once");
    app.add_option("--cohort", overrides.cohort,
                   "A/B cohort reported by the local SDK when none is forced in the stored preferences");
}

} // namespace sb
