#pragma once

#include "engine/base/Asset.h"
#include "src/ambiance/SkinBase.h"

#include <vector>

namespace sb {

// Who lists the cannon skins the game may show (the app controller, from its meta definition). The
// thumbnails ask through this rather than knowing the meta game.
class CannonSkinsSource {
public:
    // Every cannon skin of every list, each once, in list order.
    virtual std::vector<AssetRef<CannonSkinDef>> CannonSkinsToDraw() const = 0;

protected:
    ~CannonSkinsSource() = default;
};

} // namespace sb
