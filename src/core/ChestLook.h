#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace sb {

class HitTarget;

// A treasure chest's show: when the target on its object dies, the lid swings open and coins leap
// out. It only draws: the coins have no body or collider, and their paths come from their order,
// never from the game's random numbers.
class ChestLook : public Component {
    SB_OBJECT(ChestLook, Component)
public:
    Ref<SceneObject> lid;   // turns about its local X to open
    float openAngle = -110; // degrees about X when fully open
    float openSeconds = 0.3f;
    std::int32_t coinCount = 8;
    AssetRef<Mesh> coinMesh;
    AssetRef<Material> coinMaterial;
    float coinSize = 0.3f;
    float coinSpeed = 5;
    float coinSeconds = 1.2f; // each coin's flight before it is gone

    void Reflect(Reflector& r) override;

    bool Opened() const { return openedAt_ >= 0; }
    std::size_t CoinsInFlight() const { return coins_.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Open();

    struct Coin {
        Ref<SceneObject> object;
        Vec3 velocity;
        float spin = 0; // degrees per second
        float age = 0;
    };
    Ref<HitTarget> target_;
    std::uint64_t deathListener_ = 0;
    double openedAt_ = -1;
    std::vector<Coin> coins_;
};

} // namespace sb
