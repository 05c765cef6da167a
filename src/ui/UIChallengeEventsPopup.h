#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "src/services/ChallengeDef.h"
#include "src/toolkit/localization/LocalizedText.h"
#include "src/ui/UIMenu.h"

#include <functional>

namespace sb {

// Presents the current challenge event (its type's title, description and icon) with a play button.
class UIChallengeEventsPopup : public UIMenu {
    SB_OBJECT(UIChallengeEventsPopup, UIMenu)
public:
    Ref<Localization::LocalizedText> title;
    Ref<Localization::LocalizedText> description;
    Ref<Image> icon;
    Ref<Button> playButton;

    void Reflect(Reflector& r) override;

    using UIMenu::Show;
    // The play button calls `onClickPlay` only: a showing replaces the previous one's callback.
    void Show(AppController* app, const ChallengeDef* challenge, std::function<void()> onClickPlay);
};

} // namespace sb
