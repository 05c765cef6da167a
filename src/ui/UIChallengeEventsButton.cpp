/*
 * Keeps a button in step with the current challenge event and opens the event's popup. Setup binds
 * it to the application controller and listens for event changes and completions, each of which
 * runs Refresh; between those, Update only advances the countdown. StartEvent marks the event and
 * the tutorial as seen, then hands the popup a callback that starts the run.
 */
#include "src/ui/UIChallengeEventsButton.h"

#include "engine/scene/SceneObject.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/ui/UIChallengeEventsPopup.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace sb {

namespace {
void SetShown(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.Get())
        obj->SetActive(shown);
}
} // namespace

std::string UIChallengeEventsButton::FormatRemaining(double seconds) {
    // A spent event shows zeros for the frame or so until the next one is drawn.
    const auto whole = seconds > 0 ? static_cast<std::int64_t>(std::floor(seconds)) : 0;
    // Each part wraps at the next unit: 90061 seconds is 25 hours, 1 minute and 1 second, and
    // reads "01h 01m 01s".
    return fmt::format("{:02}h {:02}m {:02}s", whole / 3600 % 24, whole / 60 % 60, whole % 60);
}

void UIChallengeEventsButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("anim", anim);
    r.Field("timer", timer);
    r.Field("icon", icon);
    r.Field("notif", notif);
    r.Field("confirmPopup", confirmPopup);
    r.Field("tuto", tuto);
    r.State("app", app);
}

ChallengeEventsController* UIChallengeEventsButton::Events() const {
    AppController* controller = app.Get();
    return controller ? controller->challengeEventsController.Get() : nullptr;
}

void UIChallengeEventsButton::Setup(AppController* controller) {
    // Setup may be called again; dropping the old listeners first keeps one event from refreshing
    // the button twice.
    Unsubscribe();
    app = Ref<AppController>(controller);
    if (ChallengeEventsController* events = Events()) {
        // Remembered apart from app, so that the handles are later given back to the very
        // controller that issued them, even if app has changed.
        subscribed_ = Ref<ChallengeEventsController>(events);
        changedHandle_ = events->onCurrentChallengeEventChanged.AddListener([this] { Refresh(); });
        completedHandle_ = events->onCurrentChallengeCompleted.AddListener([this] { Refresh(); });
    }
    SetShown(tuto, false);
}

void UIChallengeEventsButton::Unsubscribe() {
    if (ChallengeEventsController* events = subscribed_.Get()) {
        events->onCurrentChallengeEventChanged.RemoveListener(changedHandle_);
        events->onCurrentChallengeCompleted.RemoveListener(completedHandle_);
    }
    subscribed_ = {};
}

void UIChallengeEventsButton::OnDestroy() {
    // The listeners capture this, so they must be gone before the button is.
    Unsubscribe();
}

void UIChallengeEventsButton::UpdateState() {
    ChallengeEventsController* events = Events();
    if (!events)
        return;
    if (Animator* a = anim.Get())
        a->SetBool("Done", events->CurrentEventDone());
    const MetaDef* meta = app ? app->metaDef.Get() : nullptr;
    const ChallengeDef* challenge = events->CurrentEventChallenge().Get();
    // Without a known type the icon keeps its last picture.
    if (const ChallengeTypeDef* type =
            meta && challenge ? meta->GetChallengeTypeDef(challenge->type) : nullptr)
        if (Image* image = icon.Get())
            image->SetTexture(type->icon.Shared());
    SetShown(notif, !events->CurrentEventSeen());
}

void UIChallengeEventsButton::UpdateTimer() {
    ChallengeEventsController* events = Events();
    UI::TextWrapper* label = timer.Get();
    if (!events || !label)
        return;
    const std::string text = FormatRemaining(events->CurrentEventRemainingSeconds());
    // This runs every frame but the text changes about once a second, so the label is touched only
    // when it differs.
    if (text != label->Text())
        label->SetText(text);
}

void UIChallengeEventsButton::Refresh() {
    UpdateState();
    UpdateTimer();
    // Only a popup the player has open follows the event: one still fading out (every menu is
    // hidden at start-up, animated) is closed, and opening it would mark the new event seen.
    if (UIChallengeEventsPopup* popup = confirmPopup.Get(); popup && popup->IsShown())
        StartEvent();
    AppController* controller = app.Get();
    const MetaDef* meta = controller ? controller->metaDef.Get() : nullptr;
    // The hand needs the onboarding feature, a player at or above the configured level, and a
    // tutorial not yet seen.
    const bool tutoDue = ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_ONBOARDING) && controller &&
                         meta && controller->GetPlayerLevel() >= meta->onboardingChallengeButtonMinLevel &&
                         !controller->WasEventTutoSeen();
    SetShown(tuto, tutoDue);
}

void UIChallengeEventsButton::Update() {
    UpdateTimer();
}

void UIChallengeEventsButton::StartEvent() {
    AppController* controller = app.Get();
    ChallengeEventsController* events = Events();
    if (!controller || !events)
        return;
    // Marked before UpdateState runs at the end, so that the notification mark goes out with this
    // same tap.
    events->MarkCurrentEventAsSeen();
    SetShown(tuto, false);
    controller->SetEventTutoSeen();
    if (UIChallengeEventsPopup* popup = confirmPopup.Get()) {
        // The callback holds a weak-style reference to the controller rather than this, and looks
        // it up again on each tap, so it does not depend on the button still existing.
        Ref<AppController> ref = app;
        popup->Show(controller, events->CurrentEventChallenge().Get(), [ref] {
            // Taps after the run has started (the popup is still fading out) start nothing more.
            AppController* a = ref.Get();
            CoreController* core = a ? a->coreGame.Get() : nullptr;
            if (a && core && core->CurrentState() == GameState::WARMUP)
                a->TryStartCurrentEvent();
        });
    }
    UpdateState();
}

} // namespace sb
