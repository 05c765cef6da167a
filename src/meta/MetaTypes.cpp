/*
 * Enters the meta game's classes in the engine's type registry, and some of their member functions
 * in its method registry under a text name. It is one function run from top to bottom, keeps no
 * state of its own and decides nothing. A class that must be known to the registry needs both its
 * header above and a line in the function.
 */
#include "src/meta/MetaTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/meta/ABCohortsDef.h"
#include "src/meta/AchievementsController.h"
#include "src/meta/AchievementsDef.h"
#include "src/meta/AdsController.h"
#include "src/meta/AnalyticsController.h"
#include "src/meta/AppController.h"
#include "src/meta/AppSettings.h"
#include "src/meta/BackgroundPause.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/meta/ConsecutiveDaysOfPlayController.h"
#include "src/meta/FakeAdsProvider.h"
#include "src/meta/LocalPublisherSdkDef.h"
#include "src/meta/LocalSdkAdsPresenter.h"
#include "src/meta/MetaDef.h"
#include "src/meta/PublisherSdkABCohortProvider.h"
#include "src/meta/SocialController.h"
#include "src/meta/SocialPlatformConf.h"
#include "src/meta/ToolkitABCohortProvider.h"
#include "src/meta/UIFakeVideoAd.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/ABFeaturesDef.h"
#include "src/services/ChallengeDef.h"

namespace sb {

void RegisterMetaTypes() {
    Types::Register<ABTests::ABFeaturesDef>();
    Types::Register<ABTests::ABCohortsDef>();
    Types::Register<ABTests::ABFeaturesController>();
    Types::Register<ABTests::ToolkitABCohortProvider>();
    Types::Register<PublisherSdkABCohortProvider>();
    // Only the definition is registered, not LocalPublisherSdk: that is a plain C++ object, built
    // by its own Create, which loads this asset type from the content database.
    Types::Register<LocalPublisherSdkDef>();
    Types::Register<AppController>();
    Types::Register<AppSettings>();
    Types::Register<BackgroundPause>();
    Types::Register<AnalyticsController>();
    // The text is the name the method is registered under, separate from the C++ name. The
    // compiler checks the member pointer but not the text, so a renamed method needs no change to
    // its text, while a changed text breaks whatever still asks for the old one.
    Methods::Register<AppController>("Go", &AppController::Go);
    Methods::Register<AppController>("Restart", &AppController::Restart);
    Methods::Register<AppController>("Quit", &AppController::Quit);
    Methods::Register<AppController>("FixSeeds", &AppController::FixSeeds);
    Methods::Register<AppController>("DebugNextLevel", &AppController::DebugNextLevel);
    Methods::Register<AppController>("ApplyPendingCurrency", &AppController::ApplyPendingCurrency);
    Methods::Register<AppController>("ResetData", &AppController::ResetData);
    Methods::Register<AppController>("Rich", &AppController::Rich);
    Methods::Register<AppController>("Poor", &AppController::Poor);
    Methods::Register<AppController>("TestRewarded", &AppController::TestRewarded);
    Methods::Register<AppController>("TestWinCurrency", &AppController::TestWinCurrency);
    Methods::Register<AppController>("UnlockAllAchievements", &AppController::UnlockAllAchievements);
    Methods::Register<AppController>("MapShown", &AppController::MapShown);
    Methods::Register<AppSettings>("SetVibrationsEnabled", &AppSettings::SetVibrationsEnabled);
    Methods::Register<AppSettings>("SetAudioEnabled", &AppSettings::SetAudioEnabled);
    // These methods are entered before their class, which is registered further down, whereas
    // AppController and AppSettings come before their methods.
    Methods::Register<ChallengeEventsController>("SetCurrentEventUndone",
                                                 &ChallengeEventsController::SetCurrentEventUndone);
    Methods::Register<ChallengeEventsController>("ResetCurrentEventTimer",
                                                 &ChallengeEventsController::ResetCurrentEventTimer);
    Methods::Register<ChallengeEventsController>("NextEventIn", &ChallengeEventsController::NextEventIn);
    Methods::Register<ChallengeEventsController>("MarkCurrentEventAsSeen",
                                                 &ChallengeEventsController::MarkCurrentEventAsSeen);
    // MetaDef refers to ChallengeDef assets and reads their types in its OnLoaded, so the two
    // belong together here.
    Types::Register<MetaDef>();
    Types::Register<ChallengeDef>();
    Types::Register<ChallengeEventsController>();
    Types::Register<AchievementsDef>();
    Types::Register<AchievementsController>();
    Types::Register<ConsecutiveDaysOfPlayController>();
    Types::Register<SocialPlatformConf>();
    Types::Register<SocialController>();
    Types::Register<Ads::AdsController>();
    Types::Register<Ads::FakeAdsProvider>();
    Types::Register<Ads::NetworkAdsProvider>();
    Types::Register<Ads::UIFakeVideoAd>();
    // The component that links the local SDK to the ads controller registered above.
    Types::Register<LocalSdkAdsPresenter>();
    // Finish and Skip are the two methods of the fake video screen that can be reached by name.
    Methods::Register<Ads::UIFakeVideoAd>("Finish", &Ads::UIFakeVideoAd::Finish);
    Methods::Register<Ads::UIFakeVideoAd>("Skip", &Ads::UIFakeVideoAd::Skip);
}

} // namespace sb
