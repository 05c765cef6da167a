#pragma once

#include "src/ui/UIMenu.h"

namespace sb {

class UIChallengeEventsButton;
class UISagaMap;

// The saga map as a menu of its own, with the challenge event's button over it. Shown from the main
// menu's map button, and on the way back from a run when the map is due or a challenge was played.
class UISagaMapMenu : public UIMenu {
    SB_OBJECT(UISagaMapMenu, UIMenu)
public:
    Ref<UISagaMap> map;
    Ref<UIChallengeEventsButton> challengeEventButton;

    void Reflect(Reflector& r) override;

    void OnSetup() override;
    using UIMenu::Show;
    void Show() override;
};

} // namespace sb
