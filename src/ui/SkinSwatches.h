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
// The skin's picture, or while it has none a swatch of its look (made once per skin), so a cannon
// waiting for its rendered picture is never a blank square.
AssetRef<Texture> PictureOf(const AssetRef<SkinBase>& skin);
template <class TSkin>
AssetRef<Texture> PictureOf(const AssetRef<TSkin>& skin) {
    return PictureOf(AssetRef<SkinBase>(skin.Shared(), skin.Path()));
}
} // namespace SkinSwatches

// Gives every ambiance skin of the meta game that has no picture a swatch of its own look on its first
// frame. Cannon skins keep theirs empty for the render of the cannon, which comes a few frames later;
// until then the screens show them through PictureOf.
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
