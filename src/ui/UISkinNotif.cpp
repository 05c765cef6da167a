/*
 * Listens to the controller's two unlock events and turns each into one toast. Awake finds the
 * controller and subscribes; both listeners lead to Announce, which sets the picture, shows one of
 * the two titles and fires the animator. OnDestroy removes both listeners.
 */
#include "src/ui/UISkinNotif.h"

#include "engine/scene/SceneObject.h"
#include "src/ambiance/SkinPictures.h"
#include "src/ui/UIRootController.h"

namespace sb {

void UISkinNotif::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
    r.Field("cannonTitle", cannonTitle);
    r.Field("ambianceTitle", ambianceTitle);
    r.Field("thumb", thumb);
    r.Field("animator", animator);
}

void UISkinNotif::Awake() {
    // Under the menu root the toast needs no wiring of its own: it takes the root's controller.
    if (!app)
        if (UIRootController* root = Owner().GetComponentInParent<UIRootController>(true))
            app = root->appController;
    AppController* controller = app.Get();
    if (!controller)
        return;
    // Remembers which controller the two handles belong to, so OnDestroy unsubscribes from that
    // one even if app is changed later. It stays empty when no controller was found, and OnDestroy
    // then does nothing.
    subscribed_ = app;
    cannonHandle_ =
        controller->onNewCannonSkinUnlocked.AddListener([this](const AssetRef<CannonSkinDef>& skin) {
            if (skin)
                Announce(AssetRef<SkinBase>(skin.Shared(), skin.Path()), true);
        });
    ambianceHandle_ =
        controller->onNewAmbianceSkinUnlocked.AddListener([this](const AssetRef<AmbianceSkinDef>& skin) {
            if (skin)
                Announce(AssetRef<SkinBase>(skin.Shared(), skin.Path()), false);
        });
}

void UISkinNotif::OnDestroy() {
    if (AppController* controller = subscribed_.Get()) {
        controller->onNewCannonSkinUnlocked.RemoveListener(cannonHandle_);
        controller->onNewAmbianceSkinUnlocked.RemoveListener(ambianceHandle_);
    }
}

void UISkinNotif::Announce(const AssetRef<SkinBase>& skin, bool cannon) {
    // Without an image or a scene just the picture is skipped; the titles and the animator still
    // follow.
    if (Image* image = thumb.Get(); image && GetScene()) {
        image->texture = SkinPictures::Of(*GetScene()).PictureOf(skin);
        image->SetVerticesDirty();
    }
    if (SceneObject* o = cannonTitle.Get())
        o->SetActive(cannon);
    if (SceneObject* o = ambianceTitle.Get())
        o->SetActive(!cannon);
    if (Animator* a = animator.Get())
        a->SetTrigger("Show");
}

} // namespace sb
