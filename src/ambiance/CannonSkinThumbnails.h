#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "src/ambiance/SkinBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sb {

class Camera;
class Material;
class Scene;

// Gives every cannon skin without a picture of its own a thumbnail drawn from its look, filed in the
// scene's SkinPictures (the definitions are never written): the skin's
// cannon template and a few of its balls, painted as the ambiance controller paints the cannon and
// the balls, seen from three-quarters in
// a small studio of its own (a scene apart, with its camera and key light), drawn offscreen. One
// skin a frame from the second frame on, so start-up stays quick; nothing is drawn while no device
// can give pixels back (headless runs), and the picture book then answers with swatches.
class CannonSkinThumbnails : public Component {
    SB_OBJECT(CannonSkinThumbnails, Component)
public:
    Ref<Component> app; // the app controller (a CannonSkinsSource): its meta definition lists the skins
    AssetRef<SceneObject> ballTemplate;
    // Where the skin's balls lie, from the cannon's origin: a small pile behind the breech.
    std::vector<Vec3> ballPositions{{0.55f, 0.25f, -1.05f}, {0, 0.25f, -1.12f}, {0.28f, 0.66f, -1.08f}};
    std::int32_t size = 160;
    std::int32_t skinsPerFrame = 1;
    Color background{0, 0, 0, 0};
    Vec3 viewAngles{20, 245, 0}; // the camera's Euler angles: from the side, the muzzle turned to us
    float fieldOfView = 26;
    float margin = 0.9f; // the bounding sphere's share of the view: under 1 crops its empty corners
    Vec3 keyLightAngles{42, 150, 0};
    Color keyLightColor{1, 0.97f, 0.92f, 1};
    float keyLightIntensity = 1.05f;
    Color ambientColor{0.45f, 0.47f, 0.52f, 1};

    CannonSkinThumbnails();
    ~CannonSkinThumbnails() override;
    void Reflect(Reflector& r) override;

    // Skins still waiting for their picture; none once every skin has one (or when not started).
    std::size_t PendingCount() const { return pending_.size() - next_; }
    // Draws one skin's thumbnail now, into a new texture of `size` x `size`; null when no device can
    // draw pixels, the skin has no cannon template, or the template shows nothing.
    std::shared_ptr<Texture> Render(const CannonSkinDef& skin);
    // Writes every cannon skin's picture (authored or drawn, not a swatch) to "thumbnails/<skin>.png"
    // in the data folder (to look at them).
    void WriteThumbnails();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Scene& Studio();
    std::vector<AssetRef<CannonSkinDef>> Skins() const;

    std::unique_ptr<Scene> studio_;
    Camera* camera_ = nullptr;
    std::vector<AssetRef<CannonSkinDef>> pending_;
    std::size_t next_ = 0;
    double spentSeconds_ = 0;
    int drawn_ = 0;
    bool pastFirstFrame_ = false;
};

} // namespace sb
