#include "src/ui/UISoundPlayer.h"

#include "engine/scene/SceneObject.h"

namespace sb::UI {

void UISoundPlayer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("sound", sound);
}

void UISoundPlayer::PlaySound() {
    // Under the root, so a menu hidden right after still lets its sound finish.
    SceneObject* root = &Owner();
    while (root->Parent())
        root = root->Parent();
    sound.Play(*root);
}

} // namespace sb::UI
