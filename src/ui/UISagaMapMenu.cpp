/*
 * Hands the application controller to the map and the event button at set-up, then on each showing
 * refreshes the map, hides the cross promotion, tells the controller the map is shown and decides
 * whether the event button appears.
 */
#include "src/ui/UISagaMapMenu.h"

#include "engine/scene/SceneObject.h"
#include "src/meta/AppController.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/ui/UIChallengeEventsButton.h"
#include "src/ui/UISagaMap.h"

namespace sb {

void UISagaMapMenu::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("map", map);
    r.Field("challengeEventButton", challengeEventButton);
}

void UISagaMapMenu::OnSetup() {
    UIMenu::OnSetup();
    if (UISagaMap* m = map.Get())
        m->Setup(appController.Get());
    if (UIChallengeEventsButton* button = challengeEventButton.Get())
        button->Setup(appController.Get());
}

void UISagaMapMenu::Show() {
    UIMenu::Show();
    if (UISagaMap* m = map.Get())
        m->Refresh();
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->HideCrossPromo();
    AppController* app = appController.Get();
    if (app)
        app->MapShown();
    UIChallengeEventsButton* button = challengeEventButton.Get();
    if (!button)
        return;
    // A missing controller or events controller counts as not available, so the button is hidden
    // rather than left in its last state.
    ChallengeEventsController* events = app ? app->challengeEventsController.Get() : nullptr;
    const bool available = events && events->IsFeatureActiveAndAvailable(app->GetPlayerLevel());
    button->Owner().SetActive(available);
    if (available)
        button->Refresh();
}

} // namespace sb
