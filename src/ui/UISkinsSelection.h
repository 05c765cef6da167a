#pragma once

#include "src/ui/UIMenu.h"

#include <vector>

namespace sb {

class UISkinsSubPanelBase;

// The skins screen: one tab per kind of skin (cannons, ambiances). The tab open last stays open
// across showings; with the saga map the ambiances follow the map's zones, so their tab is hidden.
class UISkinsSelection : public UIMenu {
    SB_OBJECT(UISkinsSelection, UIMenu)
public:
    Ref<SceneObject> ambianceSkinsButton;
    std::vector<Ref<UISkinsSubPanelBase>> allPanels;
    Ref<UISkinsSubPanelBase> lastPanel;

    void Reflect(Reflector& r) override;

    using UIMenu::Show;
    void Show() override;
    void OpenPanel(UISkinsSubPanelBase* panel);
    // Bound to the tab buttons: the panel at that index of allPanels.
    void OpenPanelAt(std::int32_t index);

protected:
    void Awake() override;
};

} // namespace sb
