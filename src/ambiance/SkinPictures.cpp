/*
 * Keeps one map entry per live skin, holding the picture registered for it and the swatch drawn
 * for it. Registering, finding and drawing go through EntryOf, which also sweeps out entries whose
 * skin has been freed.
 */
#include "src/ambiance/SkinPictures.h"

#include "src/ambiance/SkinSwatches.h"

#include <algorithm>
#include <utility>

namespace sb {

SkinPictures::Entry* SkinPictures::EntryOf(const AssetRef<SkinBase>& skin, bool create) {
    if (!skin)
        return nullptr;
    // This sweep may erase entries, so a pointer returned by an earlier call should not be kept
    // across another one.
    std::erase_if(entries_, [](const auto& entry) { return entry.first.expired(); });
    const std::weak_ptr<SkinBase> key = skin.Shared();
    if (auto it = entries_.find(key); it != entries_.end())
        return &it->second;
    return create ? &entries_[key] : nullptr;
}

void SkinPictures::RegisterBase(const AssetRef<SkinBase>& skin, AssetRef<Texture> picture) {
    if (Entry* entry = EntryOf(skin, true))
        entry->registered = std::move(picture);
}

AssetRef<Texture> SkinPictures::FindBase(const AssetRef<SkinBase>& skin) {
    if (!skin)
        return {};
    // An authored thumbnail returns before the map is touched.
    if (skin->thumbnail)
        return skin->thumbnail;
    const Entry* entry = EntryOf(skin, false);
    return entry ? entry->registered : AssetRef<Texture>{};
}

AssetRef<Texture> SkinPictures::SwatchBase(const AssetRef<SkinBase>& skin) {
    Entry* entry = EntryOf(skin, true);
    if (!entry)
        return {};
    if (!entry->swatch) {
        std::shared_ptr<Texture> drawn;
        // A skin of neither kind leaves the swatch empty, so the caller gets none and the next ask
        // tries again.
        if (const auto* cannon = dynamic_cast<const CannonSkinDef*>(skin.Get()))
            drawn = SkinSwatches::Cannon(*cannon);
        else if (const auto* ambiance = dynamic_cast<const AmbianceSkinDef*>(skin.Get()))
            drawn = SkinSwatches::Ambiance(*ambiance);
        if (drawn)
            entry->swatch = AssetRef<Texture>(std::move(drawn), "generated/thumbnails/" + skin->Name());
    }
    return entry->swatch;
}

std::size_t SkinPictures::RegisteredCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        // Being const, this cannot sweep, so it skips expired skins itself; entries holding only a
        // swatch do not count.
        return !entry.first.expired() && entry.second.registered;
    }));
}

} // namespace sb
