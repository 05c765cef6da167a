/*
 * Fills the popup with the texts and icon of a challenge's type, rewires its play button and then
 * shows it through the base menu.
 */
#include "src/ui/UIChallengeEventsPopup.h"

#include "src/meta/AppController.h"

namespace sb {

void UIChallengeEventsPopup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("title", title);
    r.Field("description", description);
    r.Field("icon", icon);
    r.Field("playButton", playButton);
}

void UIChallengeEventsPopup::Show(AppController* app, const ChallengeDef* challenge,
                                  std::function<void()> onClickPlay) {
    const MetaDef* meta = app ? app->metaDef.Get() : nullptr;
    // When the type cannot be found, the title, description and icon keep what they held before,
    // and the popup still opens.
    if (const ChallengeTypeDef* type =
            meta && challenge ? meta->GetChallengeTypeDef(challenge->type) : nullptr) {
        if (Localization::LocalizedText* t = title.Get())
            t->ChangeKey(type->titleLocKey);
        if (Localization::LocalizedText* d = description.Get())
            d->ChangeKey(type->descLocKey);
        if (Image* i = icon.Get())
            i->SetTexture(type->icon.Shared());
    }
    if (Button* b = playButton.Get()) {
        b->onClick.RemoveAllListeners();
        // An empty callback is not added, which leaves the button with no listener.
        if (onClickPlay)
            b->onClick.AddListener(std::move(onClickPlay));
    }
    Show();
}

} // namespace sb
