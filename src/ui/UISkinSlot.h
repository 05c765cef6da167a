#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/ambiance/SkinBase.h"
#include "src/ambiance/SkinPictures.h"
#include "src/meta/AppController.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace sb {

// What every skin slot of the shop is, whatever kind of skin it shows.
class UISkinSlotBase : public Component {
    SB_OBJECT(UISkinSlotBase, Component)
};

// One slot of a skins grid: the skin's picture, its state on the animator (bools "Unlocked" and
// "Current"), the unlock gauge filling upward while it is locked and the mark of a new skin. A slot
// without skin is the choice of no particular skin (random ambiances).
template <class TSkin>
class UISkinSlot : public UISkinSlotBase {
    SB_OBJECT(UISkinSlot, UISkinSlotBase)
public:
    using Skin = TSkin;
    std::vector<Ref<Image>> thumbnails;
    Ref<Animator> animator;
    Ref<RectTransform> gauge;
    Ref<SceneObject> notif;
    Ref<SceneObject> randomMark; // shown instead of the pictures on the slot without skin
    AssetRef<TSkin> skinDef;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("thumbnails", thumbnails);
        r.Field("animator", animator);
        r.Field("gauge", gauge);
        r.Field("notif", notif);
        r.Field("randomMark", randomMark);
        r.State("skinDef", skinDef);
    }

    virtual bool IsNew(AppController& app) = 0;
    virtual bool IsCurrent(AppController& app) = 0;

    void Setup(AppController& app, AssetRef<TSkin> skin,
               std::function<void(const AssetRef<TSkin>&)> onClick) {
        (void)app;
        skinDef = std::move(skin);
        // Slots come back from the pool: a reused one may have been the slot without skin.
        for (const Ref<Image>& ref : thumbnails)
            if (Image* image = ref.Get())
                image->Owner().SetActive(static_cast<bool>(skinDef));
        SetShown(randomMark, !skinDef);
        ShowThumbnail();
        if (Button* button = Owner().template GetComponent<Button>()) {
            // Nor may it keep its previous skin's click.
            if (clickHandle_)
                button->onClick.RemoveListener(clickHandle_);
            clickHandle_ = button->onClick.AddListener([this, onClick = std::move(onClick)] {
                if (onClick)
                    onClick(skinDef);
            });
        }
    }

    // True when the slot shows an unlocked skin.
    bool Refresh(AppController& app) {
        // Pictures may arrive after set-up (rendered or generated on the first frame).
        ShowThumbnail();
        Animator* a = animator.Get();
        if (!skinDef) {
            if (a) {
                a->SetBool("Current", IsCurrent(app));
                a->SetBool("Unlocked", true);
            }
            SetShown(notif, false);
            return false;
        }
        const bool unlocked = app.IsSkinUnlocked(skinDef.Get());
        if (a)
            a->SetBool("Unlocked", unlocked);
        if (unlocked) {
            if (a)
                a->SetBool("Current", IsCurrent(app));
            SetShown(notif, IsNew(app));
            return true;
        }
        std::int32_t current = 0, target = 0;
        app.GetSkinUnlockCompletionData(skinDef.Get(), current, target);
        // A progress towards nothing (an unknown achievement) shows an empty gauge.
        const float fill =
            target > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(target), 0.0f, 1.0f)
                       : 0.0f;
        if (RectTransform* g = gauge.Get())
            g->SetAnchorMax({1.0f, fill});
        SetShown(notif, false);
        return false;
    }

protected:
    static void SetShown(const Ref<SceneObject>& o, bool shown) {
        if (SceneObject* obj = o.Get())
            obj->SetActive(shown);
    }

private:
    void ShowThumbnail() {
        Scene* scene = GetScene();
        if (!skinDef || !scene)
            return;
        const AssetRef<Texture> picture = SkinPictures::Of(*scene).PictureOf(skinDef);
        for (const Ref<Image>& ref : thumbnails)
            if (Image* image = ref.Get(); image && image->texture.Get() != picture.Get()) {
                image->texture = picture;
                image->SetVerticesDirty();
            }
    }

    GameEvent<>::Handle clickHandle_ = 0;
};

class UICannonSkinSlot final : public UISkinSlot<CannonSkinDef> {
    SB_OBJECT(UICannonSkinSlot, UISkinSlot<CannonSkinDef>)
public:
    bool IsNew(AppController& app) override { return app.IsNew(skinDef.Get()); }
    bool IsCurrent(AppController& app) override { return app.IsCurrentCannonSkin(skinDef.Get()); }
};

class UIAmbiancesSkinSlot final : public UISkinSlot<AmbianceSkinDef> {
    SB_OBJECT(UIAmbiancesSkinSlot, UISkinSlot<AmbianceSkinDef>)
public:
    bool IsNew(AppController& app) override { return app.IsNew(skinDef.Get()); }
    bool IsCurrent(AppController& app) override { return app.IsCurrentAmbianceSkin(skinDef.Get()); }
};

} // namespace sb
