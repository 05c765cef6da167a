#pragma once

#include "src/ui/UIMenu.h"

#include <functional>

namespace sb {

// The privacy screen of the local publisher SDK: what the game keeps about the player and where,
// until the player closes it (its button or the back button). On phones the publisher's own SDK
// shows its screen instead.
class UIPrivacyScreen : public UIMenu {
    SB_OBJECT(UIPrivacyScreen, UIMenu)
public:
    void OnSetup() override;
    using UIMenu::Show;
    void Hide() override;
    // Bound to the close button.
    void Close() { Hide(); }
    // Shows the screen; closed runs once when it is closed.
    void Present(std::function<void()> closed);

protected:
    void OnDestroy() override;

private:
    std::function<void()> closed_;
    bool installed_ = false;
};

} // namespace sb
