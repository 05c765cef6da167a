#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sb {

class HitTarget;

enum class CreatureMouth { NONE, SMILE, FANGS, ROAR };

template <>
const EnumInfo& EnumInfoOf<CreatureMouth>();

// Dresses every head below it as a creature: a rounded body in the boss's colours, eyes that follow
// the cannon, horns, spikes, a crown, a mouth. It only draws: the heads' colliders, bodies, hit counts
// and motion are theirs, and nothing here draws from the game's random numbers. A hit flashes the
// head and squashes it, a head at rest wobbles, its cracks spread as its hits run out, and a head
// that breaks bursts.
class CreatureLook : public Component {
    SB_OBJECT(CreatureLook, Component)
public:
    Color bodyColor{0.55f, 0.35f, 0.85f, 1};
    Color accentColor{0.95f, 0.8f, 0.3f, 1}; // horns, spikes, crown
    float roundness = 0.45f;                 // 0 a box, 1 a ball
    float eyeSize = 0.3f;
    bool brows = false; // angry brows over the eyes
    std::int32_t horns = 0;
    float hornLength = 0.35f;
    std::int32_t spikes = 0; // along the top
    bool crown = false;
    CreatureMouth mouth = CreatureMouth::SMILE;
    // An effect played where a head breaks, at a size. Left empty in the bosses for now: the
    // effects' particles draw from the game's shared random numbers, so one more effect would
    // change how the runs play out; the head's own parts make its burst.
    AssetRef<SceneObject> deathFx;
    float deathFxSize = 1;
    float burstSize = 1; // how hard a breaking head's parts fly apart

    void Reflect(Reflector& r) override;

    // One head's dressing, for tests and state dumps.
    struct Dressed {
        Ref<HitTarget> target;
        Ref<SceneObject> look; // everything drawn; squashed and wobbled, never the head itself
        Ref<MeshRenderer> body;
        std::vector<Ref<SceneObject>> eyes, pupils;
        std::vector<Ref<SceneObject>> cracks; // one per stage, shown as the hits run out
        std::shared_ptr<Material> restMaterial;
        float phase = 0;
        double hitTime = -1e9;
        std::uint64_t hitListener = 0, deathListener = 0;
    };
    const std::vector<Dressed>& Heads() const { return heads_; }
    const Material* FlashMaterial() const { return flashMat_.get(); }

    // How long a hit flashes the head, and how far a hit squashes it.
    static constexpr float FlashSeconds = 0.09f;
    static constexpr float SquashAmount = 0.2f;
    // How far a pupil leaves the middle of its eye, in eye sizes.
    static constexpr float PupilTravel = 0.22f;
    // How long a broken head's parts fly before they are gone.
    static constexpr float BurstSeconds = 0.9f;
    std::size_t FlyingParts() const { return flying_.size(); }

    // Plays an effect at an object, scaled by size (1: as authored).
    static void PlayBurst(const AssetRef<SceneObject>& effect, SceneObject& at, float size);

protected:
    // On its first frame, once the section has set its heads up and the ambiance has painted them.
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Dress(HitTarget& target, std::size_t index);
    void OnHeadHit(std::size_t index);
    void OnHeadDeath(std::size_t index);
    void UpdateCracks(Dressed& head) const;
    void UpdateFlying(float dt);
    Vec3 LookTarget() const;

    struct Flying {
        Ref<SceneObject> part;
        Vec3 velocity;
        Vec3 spin; // degrees per second
        Vec3 scale;
        float age = 0;
    };
    std::vector<Dressed> heads_;
    std::vector<Flying> flying_;
    std::shared_ptr<Material> bodyMat_, accentMat_, eyeMat_, pupilMat_, mouthMat_, toothMat_, crackMat_;
    std::shared_ptr<Material> flashMat_;
};

} // namespace sb
