#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "src/ambiance/SkinBase.h"

#include <memory>

namespace sb {

class AppController;

// Pictures of a skin drawn from its own look, for the slots, the locked-skin popup and the toast.
// An ambiance skin shows one strip per theme it holds: its sky from top to horizon, its ground, and
// three targets in the theme's colours. A cannon skin shows its ball in front of its barrel.
namespace SkinSwatches {
inline constexpr int Size = 128;
std::shared_ptr<Texture> Ambiance(const AmbianceSkinDef& skin);
std::shared_ptr<Texture> Canon(const CanonSkinDef& skin);
} // namespace SkinSwatches

// Gives every skin of the meta game that has no picture a swatch of its own look on its first frame,
// so no slot is ever a blank square. Pictures made elsewhere (a render of the cannon) are kept.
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
