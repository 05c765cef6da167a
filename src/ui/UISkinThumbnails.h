#pragma once

#include "engine/scene/Component.h"

namespace sb {

class AppController;

// Gives every ambiance skin of the meta game without a picture of its own a swatch of its look in the
// scene's picture book on its first frame. Cannon skins are left to the render of the cannon, which
// comes a few frames later; until then the book answers with their swatches.
class UISkinThumbnails : public Component {
    SB_OBJECT(UISkinThumbnails, Component)
public:
    Ref<AppController> app; // the menu root's when unset

    void Reflect(Reflector& r) override;
    // Fills the missing pictures now; returns how many were made.
    int FillMissing();

protected:
    void Start() override;
};

} // namespace sb
