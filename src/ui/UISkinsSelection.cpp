/*
 * Collects the panels below the menu when it wakes, sets them up with the controller and keeps one
 * of them open at a time. Show and OpenPanelAt both go through OpenPanel, which records the opened
 * panel in lastPanel for the next showing.
 */
#include "src/ui/UISkinsSelection.h"

#include "engine/scene/SceneObject.h"
#include "src/meta/AppController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/ui/UISkinsSubPanel.h"

namespace sb {

void UISkinsSelection::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ambianceSkinsButton", ambianceSkinsButton);
    r.State("allPanels", allPanels);
    r.State("lastPanel", lastPanel);
}

void UISkinsSelection::Awake() {
    // The menu root hands out the application controller before any menu is first shown.
    allPanels.clear();
    std::vector<UISkinsSubPanelBase*> found;
    Owner().GetComponentsInChildren(found, true);
    for (UISkinsSubPanelBase* panel : found) {
        // Panels authored inactive are left out (a tab kept for later).
        bool active = true;
        // Walks from the panel up to this menu, leaving the menu out: an inactive holder in
        // between excludes the panel, while the menu's own state does not.
        for (const SceneObject* o = &panel->Owner(); o && o != &Owner(); o = o->Parent())
            active = active && o->ActiveSelf();
        if (active)
            allPanels.emplace_back(panel);
    }
    if (AppController* app = appController.Get())
        for (const Ref<UISkinsSubPanelBase>& panel : allPanels)
            if (UISkinsSubPanelBase* p = panel.Get())
                p->Setup(*app);
    lastPanel = allPanels.empty() ? Ref<UISkinsSubPanelBase>{} : allPanels.front();
}

void UISkinsSelection::Show() {
    UIMenu::Show();
    if (SceneObject* tab = ambianceSkinsButton.Get())
        tab->SetActive(!ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_SAGA_MAP));
    OpenPanel(lastPanel.Get());
    if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
        sdk->HideCrossPromo();
}

// Closes the whole set before opening one. The panel being opened gets no OnHide, even if it was
// open already. A null panel leaves them all closed and lastPanel unchanged.
void UISkinsSelection::OpenPanel(UISkinsSubPanelBase* panel) {
    for (const Ref<UISkinsSubPanelBase>& ref : allPanels)
        if (UISkinsSubPanelBase* p = ref.Get()) {
            p->Owner().SetActive(false);
            if (p != panel)
                p->OnHide();
        }
    if (!panel)
        return;
    panel->Owner().SetActive(true);
    // Refresh comes before OnShow because the skin panels clear their new-skin flags in OnShow;
    // the other way round the slots would look up those flags too late.
    if (AppController* app = appController.Get())
        panel->Refresh(*app);
    panel->OnShow();
    lastPanel = Ref<UISkinsSubPanelBase>(panel);
}

void UISkinsSelection::OpenPanelAt(std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < allPanels.size())
        OpenPanel(allPanels[static_cast<std::size_t>(index)].Get());
}

} // namespace sb
