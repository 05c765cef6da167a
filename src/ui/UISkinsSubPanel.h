/*
 * Fills a tab of the skins screen with pooled slots and keeps it in step with the controller.
 * Setup stores the controller, builds the slots through InitSlots and subscribes: a cohort change
 * rebuilds the grid, a skin change just refreshes it. Refresh asks the slots for their state and
 * derives the count text and the tab button's mark from them and the controller. Clicks come back
 * through OnSlotClick, and the two concrete panels at the end supply the list, the selection and
 * the new-skin flags.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "src/meta/AppController.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/ui/SkinsText.h"
#include "src/ui/UILockedSkin.h"
#include "src/ui/UISkinSlot.h"

#include <string>
#include <vector>

namespace sb {

// One tab of the skins screen.
class UISkinsSubPanelBase : public Component {
    SB_OBJECT(UISkinsSubPanelBase, Component)
public:
    // Comes before the other calls: the grid panel takes its controller from here, and without one
    // it builds no slots and ignores clicks.
    virtual void Setup(AppController& app) = 0;
    virtual void Refresh(AppController& app) = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    virtual bool HasNotif(AppController& app) = 0;
};

// A grid of slots built from a list of skins: an optional first slot without skin, one slot per skin
// offered to this player, then empty spacers that pad the grid's last row. A tap selects an unlocked
// skin or opens the locked-skin popup.
template <class TSkin, class TSlot>
class UISkinsSubPanel : public UISkinsSubPanelBase {
    SB_OBJECT(UISkinsSubPanel, UISkinsSubPanelBase)
public:
    AssetRef<SceneObject> slotPrefab;
    Ref<RectTransform> cont;
    Ref<UILockedSkin> lockedSkinPopup;
    Ref<SceneObject> buttonNotif;
    Ref<Animator> buttonAnim;
    Ref<UI::TextWrapper> countText;
    std::string countLocKey;
    bool addRandomSlot = false;
    std::int32_t addEmptySlots = 0;
    // The controller both event handles were obtained from; Unsubscribe relies on it, so it must
    // not be changed while they are in use.
    Ref<AppController> app;
    std::vector<Ref<TSlot>> slots;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("slotPrefab", slotPrefab);
        r.Field("cont", cont);
        r.Field("lockedSkinPopup", lockedSkinPopup);
        r.Field("buttonNotif", buttonNotif);
        r.Field("buttonAnim", buttonAnim);
        r.Field("countText", countText);
        r.Field("countLocKey", countLocKey);
        r.Field("addRandomSlot", addRandomSlot);
        r.Field("addEmptySlots", addEmptySlots);
        r.State("slotCount", slotCount_);
        r.State("unlockedCount", unlockedCount_);
    }

    virtual std::vector<AssetRef<TSkin>> GetSkinList(AppController& app) = 0;
    virtual void OnSelectSkin(const AssetRef<TSkin>& skin) = 0;

    void Setup(AppController& controller) override {
        // Must run before app is replaced, as it removes the handles from the old controller. It
        // also keeps a second Setup from leaving two sets of listeners behind.
        Unsubscribe();
        app = Ref<AppController>(&controller);
        InitSlots();
        // The list of skins offered may change with the cohort.
        cohortHandle_ = controller.onCohortChanged.AddListener([this] { InitSlots(); });
        skinHandle_ = controller.onSkinChanged.AddListener([this] {
            if (AppController* a = app.Get())
                Refresh(*a);
        });
    }

    // Rebuilds the grid from nothing. Creation order is grid order: the slot without skin, the
    // skins in list order, then the spacers. The slot list is emptied even when the controller or
    // container is missing.
    void InitSlots() {
        AppController* controller = app.Get();
        SceneObject* parent = cont ? &cont->Owner() : nullptr;
        slots.clear();
        if (!controller || !parent)
            return;
        // Copies go back to their pool; spacers, which belong to none, are destroyed.
        std::vector<SceneObject*> old;
        // The children are copied first, since releasing one can remove it from the container's
        // own list in the middle of the walk.
        for (const auto& child : parent->Children())
            old.push_back(child.get());
        for (SceneObject* child : old)
            Pooling::PoolsManager::ReleaseObject(child);
        if (addRandomSlot)
            CreateSlot({});
        for (const AssetRef<TSkin>& skin : GetSkinList(*controller))
            if (skin && controller->IsSkinAvailable(skin.Get()))
                CreateSlot(skin);
        // The number of spacers is a fixed setting and is not worked out from the slots, so it has
        // to be adjusted when the list of skins changes length. Zero or less adds none.
        for (std::int32_t i = 0; i < addEmptySlots; ++i)
            if (Scene* scene = parent->GetScene())
                scene->CreateObject("Spacer", parent)->template AddComponent<RectTransform>();
        // Rebuilt while open (a cohort change): the new slots show their states at once.
        if (Owner().ActiveInHierarchy())
            Refresh(*controller);
    }

    // An empty skin makes the slot without skin. The slot joins the list only after its set-up, so
    // Refresh does not meet one half prepared.
    void CreateSlot(const AssetRef<TSkin>& skin) {
        AppController* controller = app.Get();
        SceneObject* parent = cont ? &cont->Owner() : nullptr;
        if (!controller || !parent)
            return;
        TSlot* slot = Pooling::PoolsManager::InstantiatePrefab<TSlot>(slotPrefab, parent);
        if (!slot)
            return;
        // Named after its skin, so logs, dumps and scripts can tell the slots apart.
        slot->Owner().SetName(skin ? skin->Name() : std::string("Random"));
        slot->Owner().SetActive(true);
        // The slot passes its current skin to the callback, which captures this panel; setting a
        // pooled slot up again replaces the callback.
        slot->Setup(*controller, skin, [this](const AssetRef<TSkin>& s) { OnSlotClick(s); });
        slots.emplace_back(slot);
    }

    // The slot without skin comes here too, with a null pointer for IsSkinUnlocked, whose answer
    // decides between selection and popup as for the others.
    void OnSlotClick(const AssetRef<TSkin>& skin) {
        AppController* controller = app.Get();
        if (!controller)
            return;
        if (controller->IsSkinUnlocked(skin.Get()))
            OnSelectSkin(skin);
        else if (UILockedSkin* popup = lockedSkinPopup.Get())
            popup->ShowSkin(skin.Shared() ? AssetRef<SkinBase>(skin.Shared(), skin.Path())
                                          : AssetRef<SkinBase>{});
    }

    // Slots that no longer exist are skipped and not counted. Five live skin slots with two
    // unlocked give the text the numbers 2 and 5.
    void Refresh(AppController& controller) override {
        std::int32_t unlocked = 0, count = 0;
        for (const Ref<TSlot>& ref : slots)
            if (TSlot* slot = ref.Get()) {
                ++count;
                unlocked += slot->Refresh(controller) ? 1 : 0;
            }
        slotCount_ = count;
        unlockedCount_ = unlocked;
        if (SceneObject* mark = buttonNotif.Get())
            mark->SetActive(HasNotif(controller));
        // When Format yields no text the label keeps what it showed before.
        if (UI::TextWrapper* label = countText.Get())
            if (auto text = SkinsText::Format(SkinsText::Localized(countLocKey), unlocked, count,
                                              "key " + countLocKey))
                label->SetText(*text);
    }

    void OnShow() override {
        if (Animator* a = buttonAnim.Get())
            a->SetBool("On", true);
    }

    void OnHide() override {
        // Looked up again because Refresh set the mark before OnShow cleared the new-skin flags. A
        // panel that was never opened passes here as well when another one opens, which brings its
        // tab's mark up to date.
        if (AppController* controller = app.Get())
            if (SceneObject* mark = buttonNotif.Get())
                mark->SetActive(HasNotif(*controller));
        if (Animator* a = buttonAnim.Get())
            a->SetBool("On", false);
    }

protected:
    // Both listeners capture this panel, so they must be gone before it is.
    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe() {
        if (AppController* controller = app.Get()) {
            controller->onCohortChanged.RemoveListener(cohortHandle_);
            controller->onSkinChanged.RemoveListener(skinHandle_);
        }
        cohortHandle_ = skinHandle_ = 0;
    }

    // Zero stands for no subscription.
    GameEvent<>::Handle cohortHandle_ = 0, skinHandle_ = 0;
    std::int32_t slotCount_ = 0, unlockedCount_ = 0;
};

using UICannonSkinsSubPanel = UISkinsSubPanel<CannonSkinDef, UICannonSkinSlot>;
class UICannonSkinsPanel final : public UICannonSkinsSubPanel {
    SB_OBJECT(UICannonSkinsPanel, UICannonSkinsSubPanel)
public:
    std::vector<AssetRef<CannonSkinDef>> GetSkinList(AppController& a) override {
        return a.GetCannonsSkinsList();
    }
    // Only tells the controller; the slots are redrawn when onSkinChanged fires.
    void OnSelectSkin(const AssetRef<CannonSkinDef>& skin) override {
        if (AppController* a = app.Get())
            a->SetCannonSkin(skin);
    }
    bool HasNotif(AppController& a) override { return a.HasNewCannonSkin(); }
    // Opening the tab counts as having seen its new skins.
    void OnShow() override {
        Super::OnShow();
        if (AppController* a = app.Get())
            a->ClearNewCannonSkins();
    }
};

using UIAmbiancesSkinsSubPanel = UISkinsSubPanel<AmbianceSkinDef, UIAmbiancesSkinSlot>;
class UIAmbiancesSkinsPanel final : public UIAmbiancesSkinsSubPanel {
    SB_OBJECT(UIAmbiancesSkinsPanel, UIAmbiancesSkinsSubPanel)
public:
    // Takes the list straight from the meta definition, empty when there is none; InitSlots then
    // drops the skins not available to the player.
    std::vector<AssetRef<AmbianceSkinDef>> GetSkinList(AppController& a) override {
        return a.metaDef ? a.metaDef->ambiancesSkins : std::vector<AssetRef<AmbianceSkinDef>>{};
    }
    void OnSelectSkin(const AssetRef<AmbianceSkinDef>& skin) override {
        if (AppController* a = app.Get())
            a->SetAmbianceSkin(skin);
    }
    bool HasNotif(AppController& a) override { return a.HasNewAmbianceSkin(); }
    void OnShow() override {
        Super::OnShow();
        if (AppController* a = app.Get())
            a->ClearNewAmbiancesSkins();
    }
};

} // namespace sb
