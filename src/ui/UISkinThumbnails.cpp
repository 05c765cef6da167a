/*
 * Walks the meta game's ambiance skins once at start and registers a swatch for those the picture
 * book has no entry for.
 */
#include "src/ui/UISkinThumbnails.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/ambiance/SkinPictures.h"
#include "src/meta/AppController.h"
#include "src/meta/MetaDef.h"
#include "src/ui/UIRootController.h"

namespace sb {

void UISkinThumbnails::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
}

void UISkinThumbnails::Start() {
    FillMissing();
}

int UISkinThumbnails::FillMissing() {
    AppController* controller = app.Get();
    // The root's controller serves this call alone and is not stored in app.
    if (!controller)
        if (UIRootController* root = Owner().GetComponentInParent<UIRootController>())
            controller = root->appController.Get();
    Scene* scene = GetScene();
    if (!controller || !controller->metaDef || !scene)
        return 0;
    SkinPictures& pictures = SkinPictures::Of(*scene);
    int made = 0;
    // Skins that already have a picture are passed over, so calling again does not replace it.
    for (const AssetRef<AmbianceSkinDef>& skin : controller->metaDef->ambiancesSkins)
        if (skin && !pictures.Find(skin)) {
            pictures.Register(skin, pictures.Swatch(skin));
            ++made;
        }
    return made;
}

} // namespace sb
