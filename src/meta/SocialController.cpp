/*
 * Sits between game code and the scene's SocialService, turning the game's leaderboard ids into
 * the platform's own through the configuration picked for the running platform. Awake and Start
 * pick that configuration, then Start signs in. The service is looked up again on every request,
 * and a scene without one leaves requests without effect. Answers arrive through callbacks that
 * hold a Ref to the controller, and are passed on as events. Achievement progress is accepted once
 * Load has completed.
 */
#include "src/meta/SocialController.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "src/meta/SocialService.h"
#include "src/services/SceneService.h"

#include <fmt/format.h>

namespace sb {

// Supplies the names used when a missing leaderboard is logged.
template <>
const EnumInfo& EnumInfoOf<LeaderboardAppId>() {
    static const EnumInfo info{"LeaderboardAppId", {{"DEFAULT", 0}}};
    return info;
}

// There is no default case: a platform outside these three keeps the earlier choice, which is
// initially none.
void SocialController::ChooseConf() {
    switch (Application::Platform()) {
    case RuntimePlatform::ANDROID:
        currentPlatformConf = androidConf;
        break;
    case RuntimePlatform::IOS:
        currentPlatformConf = iosConf;
        break;
    case RuntimePlatform::DESKTOP:
        currentPlatformConf = desktopConf;
        break;
    }
}

void SocialController::Awake() {
    // Chosen on creation so that scores posted before the first frame already find their board.
    ChooseConf();
}

void SocialController::Start() {
    // Chosen a second time, so a configuration field changed since Awake still takes effect.
    ChooseConf();
    Authenticate([](bool) {});
}

bool SocialController::IsAuthenticated() const {
    SocialService* service = SceneService<SocialService>::Of(GetScene());
    return service && service->IsAuthenticated();
}

// Without a service the callback gets false before this returns, and OnAuthChanged is not raised.
void SocialController::Authenticate(std::function<void(bool)> callback) {
    SocialService* service = SceneService<SocialService>::Of(GetScene());
    if (!service) {
        if (callback)
            callback(false);
        return;
    }
    // The answer may come after the controller is gone: the log and the event are then skipped,
    // but the caller's callback still runs.
    const Ref<SocialController> self(this);
    service->Authenticate([self, callback = std::move(callback)](bool success) {
        if (self) {
            Log::Info(std::string("Social auth result ") + (success ? "True" : "False"), self.Get());
            // Raised for failure as well as success, and before the callback; it carries no
            // result, so listeners ask IsAuthenticated().
            self->OnAuthChanged.Invoke();
        }
        if (callback)
            callback(success);
    });
}

// The first entry with the id wins. The pointer leads into the asset's own vector, so use it at
// once and do not keep it across a change of that list. Having no configuration at all gives null
// without a warning.
const LeaderboardConf* SocialController::GetLeaderboardConf(LeaderboardAppId id) const {
    if (!currentPlatformConf)
        return nullptr;
    for (const LeaderboardConf& conf : currentPlatformConf->leaderboards)
        if (conf.appId == id)
            return &conf;
    // An id without a registered name is logged as its number, so a value of 7 cast to the enum
    // reads "7".
    const std::string* name = EnumInfoOf<LeaderboardAppId>().NameOf(static_cast<std::int64_t>(id));
    Log::Warning("No leaderboard defined for id " + (name ? *name : std::to_string(static_cast<int>(id))) +
                     " in platform " + currentPlatformConf->Name(),
                 this);
    return nullptr;
}

// An entry whose platform id is still blank counts as no leaderboard. Asking about an id with no
// entry also logs the lookup's warning.
bool SocialController::HasLeaderboard(LeaderboardAppId id) const {
    const LeaderboardConf* conf = GetLeaderboardConf(id);
    return conf && !conf->plateformId.empty();
}

// The configuration is looked up before the service is tested, so a missing board is logged even
// in a scene without a service. The service's answer is dropped, and callers get no result.
void SocialController::ReportScoreToLeaderboard(std::int64_t score, LeaderboardAppId id) {
    const LeaderboardConf* conf = GetLeaderboardConf(id);
    SocialService* service = SceneService<SocialService>::Of(GetScene());
    if (!conf || !service)
        return;
    service->ReportScore(conf->plateformId, score, [](bool) {});
}

void SocialController::ShowLeaderboard(LeaderboardAppId id) {
    const LeaderboardConf* conf = GetLeaderboardConf(id);
    SocialService* service = SceneService<SocialService>::Of(GetScene());
    if (!conf || !service) {
        Log::Warning("ShowLeaderboard no conf, or no active social platform", this);
        return;
    }
    // The phone service shows nothing for a single board on Android; elsewhere the board opens.
    if (Application::Platform() == RuntimePlatform::ANDROID)
        return;
    service->ShowLeaderboard(conf->plateformId);
}

void SocialController::ShowAllLeaderboards() {
    if (SocialService* service = SceneService<SocialService>::Of(GetScene()))
        service->ShowAllLeaderboards();
}

void SocialController::ShowAchievements() {
    if (SocialService* service = SceneService<SocialService>::Of(GetScene()))
        service->ShowAchievements();
}

// Progress reported before LoadAchievementsCallback has run is dropped without a log, so Load has
// to finish first. The value goes to the service unchanged, as its percent.
void SocialController::ReportAchievement(const std::string& achId, double progress) {
    SocialService* service = SceneService<SocialService>::Of(GetScene());
    if (!service || !achievementsLoaded)
        return;
    const Ref<SocialController> self(this);
    service->ReportAchievementProgress(achId, progress, [self, achId, progress](bool success) {
        if (!success)
            Log::Warning(fmt::format("Failed to report achievement ({}) progress ({})", achId, progress),
                         self.Get());
    });
}

// The flag is set before the event so that a listener can report achievements from inside its
// handler.
void SocialController::LoadAchievementsCallback() {
    achievementsLoaded = true;
    OnAchievementsLoaded.Invoke();
}

// onLoaded runs after OnAchievementsLoaded. It is not called when the scene has no service or the
// controller is gone by the time the answer arrives.
void SocialController::Load(std::function<void()> onLoaded) {
    SocialService* service = SceneService<SocialService>::Of(GetScene());
    if (!service)
        return;
    const Ref<SocialController> self(this);
    service->LoadAchievements([self, onLoaded = std::move(onLoaded)] {
        if (!self)
            return;
        self->LoadAchievementsCallback();
        if (onLoaded)
            onLoaded();
    });
}

void SocialController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("androidConf", androidConf);
    r.Field("iosConf", iosConf);
    r.Field("desktopConf", desktopConf);
    r.Field("OnAuthChanged", OnAuthChanged);
    r.Field("OnAchievementsLoaded", OnAchievementsLoaded);
    r.State("currentPlatformConf", currentPlatformConf);
    r.State("achievementsLoaded", achievementsLoaded);
}

} // namespace sb
