#pragma once

#include "engine/render/Texture.h"
#include "src/ambiance/SkinBase.h"

#include <memory>

namespace sb {

// Pictures of a skin drawn from its own look, shown while it has no other (see SkinPictures). An
// ambiance skin shows one strip per theme it holds: its sky from top to horizon, its ground, and
// three targets in the theme's colours. A cannon skin shows its ball in front of its barrel.
namespace SkinSwatches {
inline constexpr int Size = 128;
std::shared_ptr<Texture> Ambiance(const AmbianceSkinDef& skin);
std::shared_ptr<Texture> Cannon(const CannonSkinDef& skin);
} // namespace SkinSwatches

} // namespace sb
