/*
 * Runs the title screen: it fills the labels, decides which buttons and badges appear and passes
 * taps on to the controllers. Start joins the events and brings the toggles in line with the
 * stored settings, while Show refreshes what may have changed since the last visit and asks for
 * the advertising. The listeners call the same two update methods as Show, so the skins and map
 * buttons follow changes while the menu is up. The SDK is looked up through the scene at each use
 * and may be absent.
 */
#include "src/ui/UIMainMenu.h"

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"
#include "src/meta/AppSettings.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/meta/SocialController.h"
#include "src/meta/SocialService.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"

namespace sb {

namespace {
bool FlagOn(const char* id) {
    return ABTests::ABFeaturesController::IsActive(id);
}
// Accepts an empty reference, so a layout may leave out any object passed here.
void SetShown(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.Get())
        obj->SetActive(shown);
}
} // namespace

void UIMainMenu::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("showCrossPromo", showCrossPromo);
    r.Field("version", version);
    r.Field("versionData", versionData);
    r.Field("level", level);
    r.Field("bestScore", bestScore);
    r.Field("vibrationToggle", vibrationToggle);
    r.Field("soundsToggle", soundsToggle);
    r.Field("gdprButton", gdprButton);
    r.Field("settingsMenuAnim", settingsMenuAnim);
    r.Field("leaderboardButton", leaderboardButton);
    r.Field("achievementsButton", achievementsButton);
    r.Field("skinsSelection", skinsSelection);
    r.Field("skinButtonGauge", skinButtonGauge);
    r.Field("skinButtonNotif", skinButtonNotif);
    r.Field("sagaMapSelf", sagaMapSelf);
    r.Field("sagaMapMenu", sagaMapMenu);
    r.Field("sagaMapBtn", sagaMapBtn);
    r.Field("sagaMapNotif", sagaMapNotif);
    r.State("settingsMenuOn", settingsMenuOn);
}

void UIMainMenu::OnSetup() {
    if (UISagaMap* map = sagaMapSelf.Get())
        map->Setup(appController.Get());
}

void UIMainMenu::Start() {
    // Hidden before the question is asked; in the opposite order an answer that came at once would
    // be undone.
    SetShown(gdprButton, false);
    // The menu may have been shown earlier in this first frame; its privacy answer must not be lost.
    // One still fading out from the start-up hide asks when it is shown.
    if (IsShown())
        RequestPrivacy();
    if (AppController* app = appController.Get()) {
        // OnDestroy goes by this reference, so the listeners are removed from the controller they
        // were added to even if appController has changed.
        subscribedApp_ = appController;
        // These listeners hold a bare `this`, unlike the guarded references used in ShowGdpr, so
        // OnDestroy must remove them before the menu is gone.
        skinsHandle_ = app->onNewSkinsListChanged.AddListener([this] { UpdateSkinsButton(); });
        if (ChallengeEventsController* events = app->challengeEventsController.Get()) {
            eventChangedHandle_ =
                events->onCurrentChallengeEventChanged.AddListener([this] { UpdateSagaMapButton(); });
            eventSeenHandle_ = events->onCurrentChallengeSeen.AddListener([this] { UpdateSagaMapButton(); });
        }
    }
    if (AppSettings* settings = AppSettings::Instance()) {
        if (Toggle* t = vibrationToggle.Get())
            t->SetIsOn(settings->VibrationsEnabled(), false);
        if (Toggle* t = soundsToggle.Get())
            t->SetIsOn(settings->AudioEnabled(), false);
    }
    // Brings settingsMenuOn and the animator's "visible" to the same closed state, whatever value
    // the field was loaded with.
    ToggleMenu(false);
    StartRoutine(TellInteractable());
}

// Reports once per Start, a tenth of a second in. The SDK is looked up after the wait, so one
// registered in the meantime is still found.
Routine UIMainMenu::TellInteractable() {
    co_await WaitForSeconds{0.1f};
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->OnGameInteractable();
}

void UIMainMenu::OnDestroy() {
    // If the controller has already gone there is nothing left to leave, and the whole block is
    // skipped.
    if (AppController* app = subscribedApp_.Get()) {
        app->onNewSkinsListChanged.RemoveListener(skinsHandle_);
        if (ChallengeEventsController* events = app->challengeEventsController.Get()) {
            events->onCurrentChallengeEventChanged.RemoveListener(eventChangedHandle_);
            events->onCurrentChallengeSeen.RemoveListener(eventSeenHandle_);
        }
    }
}

void UIMainMenu::Show() {
    UIMenu::Show();
    AppController* app = appController.Get();
    if (UI::TextWrapper* v = version.Get(); v && versionData)
        v->SetText(versionData->GetVersionLongName());
    if (app) {
        if (UI::UIIncrementableCounter* c = bestScore.Get())
            c->Init(app->GetBestScore());
        // Shown one higher than stored, so a player level of 0 reads as 1.
        if (UI::UIIncrementableCounter* c = level.Get())
            c->Init(app->GetPlayerLevel() + 1);
    }
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    if (sdk) {
        if (showCrossPromo)
            sdk->ShowCrossPromo({}, {});
        sdk->ShowBanner({});
        // Asked again at each showing, so the button follows the latest answer.
        RequestPrivacy();
    }
    SocialController* social = app ? app->socialController.Get() : nullptr;
    SetShown(leaderboardButton, social && social->HasLeaderboard(LeaderboardAppId::DEFAULT));
    // The achievements screen is the service's own: without one the button would open nothing.
    SetShown(achievementsButton, social && SceneService<SocialService>::Of(GetScene()));
    UpdateSkinsButton();
    UpdateSagaMapButton();
    if (UISagaMap* map = sagaMapSelf.Get())
        map->Refresh();
}

void UIMainMenu::RequestPrivacy() {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    if (!sdk)
        return;
    // The callback holds the button rather than the menu: a late answer still reaches it, and
    // SetShown ignores it once the button is gone.
    Ref<SceneObject> gdpr = gdprButton;
    sdk->RequestPrivacyApplicability([gdpr](bool applies) { SetShown(gdpr, applies); });
}

// Takes down just the cross promotion; the banner requested in Show is not touched here.
void UIMainMenu::Hide() {
    UIMenu::Hide();
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->HideCrossPromo();
}

void UIMainMenu::StartGame() {
    // Taps that land while the menu is on its way out, or during the run, start nothing.
    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    if (!app || !core || core->CurrentState() != GameState::WARMUP)
        return;
    app->Go();
}

void UIMainMenu::UpdateSkinsButton() {
    AppController* app = appController.Get();
    if (!app)
        return;
    SetShown(skinButtonNotif, app->HasAnyNewSkin());
    if (Image* gauge = skinButtonGauge.Get()) {
        const std::int32_t total = app->GetTotalSkinsCount();
        // The casts keep the fraction, which integer division would drop: 5 of 20 skins fill 0.25
        // of the gauge. A total of 0 gives an empty gauge instead of a division by zero.
        gauge->SetFillAmount(
            total > 0 ? static_cast<float>(app->GetUnlockedSkinsCount()) / static_cast<float>(total) : 0.0f);
    }
}

void UIMainMenu::UpdateSagaMapButton() {
    AppController* app = appController.Get();
    if (!app)
        return;
    const std::int32_t playerLevel = app->GetPlayerLevel();
    if (sagaMapBtn) {
        bool shown = FlagOn(ABFeatures::FEAT_SAGA_MAP);
        // During onboarding the map flag is not enough: with a minimum level of 3 the button stays
        // hidden at 2 and appears at 3. Without a metaDef the minimum is unknown and the button
        // stays hidden.
        if (shown && FlagOn(ABFeatures::FEAT_ONBOARDING))
            shown = app->metaDef && playerLevel >= app->metaDef->onboardingMapButtonMinLevel;
        SetShown(sagaMapBtn, shown);
    }
    if (sagaMapNotif) {
        ChallengeEventsController* events = app->challengeEventsController.Get();
        // The badge needs an event that is open to this level and not yet seen. Start subscribes
        // this method to onCurrentChallengeSeen, so the badge goes out when the event is seen.
        SetShown(sagaMapNotif,
                 events && events->IsFeatureActiveAndAvailable(playerLevel) && !events->CurrentEventSeen());
    }
}

void UIMainMenu::OpenSkins() {
    if (UIMenu* menu = skinsSelection.Get())
        menu->Show();
}

void UIMainMenu::OpenSagaMenu() {
    if (UIMenu* menu = sagaMapMenu.Get())
        menu->Show();
}

void UIMainMenu::ShowLeaderboard() {
    if (SocialController* social = appController ? appController->socialController.Get() : nullptr)
        social->ShowLeaderboard(LeaderboardAppId::DEFAULT);
}

void UIMainMenu::ShowAchievements() {
    if (SocialController* social = appController ? appController->socialController.Get() : nullptr)
        social->ShowAchievements();
}

void UIMainMenu::ToggleMenu() {
    // Flips the stored flag rather than asking the animator, which may still be in the middle of
    // its transition.
    ToggleMenu(!settingsMenuOn);
}

void UIMainMenu::ToggleMenu(bool on) {
    settingsMenuOn = on;
    if (Animator* a = settingsMenuAnim.Get())
        a->SetBool("visible", on);
}

void UIMainMenu::ToggleVibrate(bool on) {
    // Writes to the same settings that Start reads, so the choice is what the toggle shows the
    // next time the menu starts.
    if (AppSettings* settings = AppSettings::Instance())
        settings->SetVibrationsEnabled(on);
}

void UIMainMenu::ToggleAudio(bool on) {
    if (AppSettings* settings = AppSettings::Instance())
        settings->SetAudioEnabled(on);
}

void UIMainMenu::ShowGdpr() {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    if (!sdk)
        return;
    // Copied now, so the callback goes by the value that held when the settings were opened.
    const bool crossPromo = showCrossPromo;
    // The screen may close long after the call: the menu's scene says which SDK is there by then.
    const Ref<UIMainMenu> self(this);
    sdk->ShowGDPRSettings([self, crossPromo] {
        if (!crossPromo || !self)
            return;
        if (PublisherSdk* current = SceneService<PublisherSdk>::Of(self->GetScene()))
            current->ShowCrossPromo({}, {});
    });
}

void UIMainMenu::HideLogo() {
    // The trigger goes to the menu's inherited animator, not to settingsMenuAnim; without one the
    // call does nothing.
    if (Animator* a = animator.Get())
        a->SetTrigger("HideLogo");
}

} // namespace sb
