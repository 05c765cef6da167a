#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "src/ambiance/SkinBase.h"

#include <cstddef>
#include <map>
#include <memory>

namespace sb {

// The pictures the screens show for the skins, kept for one scene's run so the definitions stay as
// authored. A skin's own `thumbnail` wins; otherwise the picture made for it during the run (a render
// of the cannon, a swatch of the ambiance); otherwise a swatch of its look, made on first ask. The
// book belongs to its scene: a later scene, or the next test, starts with an empty one.
class SkinPictures final : public SceneSystem {
public:
    explicit SkinPictures(Scene&) {}
    static SkinPictures& Of(Scene& scene) { return scene.System<SkinPictures>(); }

    // Files the picture made for a skin in this run; a later one replaces it. Ignored for no skin.
    template <class TSkin>
    void Register(const AssetRef<TSkin>& skin, AssetRef<Texture> picture) {
        RegisterBase(Base(skin), std::move(picture));
    }
    // The authored picture, else the one made in this run; none when neither exists.
    template <class TSkin>
    AssetRef<Texture> Find(const AssetRef<TSkin>& skin) {
        return FindBase(Base(skin));
    }
    // A swatch of the skin's own colours, made once per skin and kept for the run.
    template <class TSkin>
    AssetRef<Texture> Swatch(const AssetRef<TSkin>& skin) {
        return SwatchBase(Base(skin));
    }
    // What a screen shows: Find, else the swatch, so no skin is ever a blank square. None only for
    // no skin.
    template <class TSkin>
    AssetRef<Texture> PictureOf(const AssetRef<TSkin>& skin) {
        const AssetRef<SkinBase> base = Base(skin);
        if (AssetRef<Texture> found = FindBase(base))
            return found;
        return SwatchBase(base);
    }
    // Skins with a picture made in this run.
    std::size_t RegisteredCount() const;

private:
    struct Entry {
        AssetRef<Texture> registered, swatch;
    };
    template <class TSkin>
    static AssetRef<SkinBase> Base(const AssetRef<TSkin>& skin) {
        return AssetRef<SkinBase>(skin.Shared(), skin.Path());
    }
    void RegisterBase(const AssetRef<SkinBase>& skin, AssetRef<Texture> picture);
    AssetRef<Texture> FindBase(const AssetRef<SkinBase>& skin);
    AssetRef<Texture> SwatchBase(const AssetRef<SkinBase>& skin);
    Entry* EntryOf(const AssetRef<SkinBase>& skin, bool create);

    // Keyed by the skin itself, not its address: a definition freed and another loaded in its place
    // must not inherit its pictures.
    std::map<std::weak_ptr<SkinBase>, Entry, std::owner_less<std::weak_ptr<SkinBase>>> entries_;
};

} // namespace sb
