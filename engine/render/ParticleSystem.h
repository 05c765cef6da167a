#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace sb {

// A value drawn uniformly between two bounds for each particle.
struct MinMax {
    float min = 0;
    float max = 0;
    void Reflect(Reflector& r) {
        r.Field("min", min);
        r.Field("max", max);
    }
    float Lerp(float t) const { return min + (max - min) * t; }
};

// `count` particles at `time` seconds into each loop, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0;
    std::int32_t count = 30;
    std::int32_t cycles = 1;
    float interval = 0.01f;
    float probability = 1;
    void Reflect(Reflector& r) {
        r.Field("time", time);
        r.Field("count", count);
        r.Field("cycles", cycles);
        r.Field("interval", interval);
        r.Field("probability", probability);
    }
};

enum class ParticleShape { NONE, CONE, SPHERE };
enum class SimulationSpace { LOCAL, WORLD };
enum class ParticleStopBehavior { STOP_EMITTING, STOP_EMITTING_AND_CLEAR };

template <>
const EnumInfo& EnumInfoOf<ParticleShape>();
template <>
const EnumInfo& EnumInfoOf<SimulationSpace>();

// One live particle, in the system's simulation space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    std::uint32_t randomSeed = 0; // fixed for the particle's life

    float Age01() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

// Emits, moves and draws camera-facing particles. Simulated after LateUpdate with the frame's game
// delta; emits along its object's +Z (cone) or out of a sphere.
class ParticleSystem : public Component {
    SB_OBJECT(ParticleSystem, Component)
public:
    // --- main
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMax startLifetime{5, 5};
    MinMax startSpeed{5, 5};
    MinMax startSize{1, 1};
    Color startColorMin{1, 1, 1, 1};
    Color startColorMax{1, 1, 1, 1};
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::LOCAL;
    std::int32_t maxParticles = 1000;
    bool autoRandomSeed = true;
    std::int64_t randomSeed = 0; // used when autoRandomSeed is off
    // --- emission
    bool emissionEnabled = true;
    float rateOverTime = 10;
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;
    // --- shape
    ParticleShape shape = ParticleShape::CONE;
    float shapeAngle = 25; // degrees from +Z at the rim of the cone
    float shapeRadius = 1;
    // --- over lifetime: multipliers reached at the end of a particle's life
    float endSizeMultiplier = 1;
    Color endColorMultiplier{1, 1, 1, 1};
    // --- drawing
    AssetRef<Material> material;
    // Sizes grow with the object's scale (its largest axis), as positions and speeds in local space
    // already do: an effect scaled up as a whole keeps its proportions.
    bool sizeFollowsScale = false;

    // How much the object's scale enlarges each particle (1 unless sizeFollowsScale).
    float SizeScale() const;

    void Reflect(Reflector& r) override;

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::STOP_EMITTING);
    void Clear();
    // Emits now, whatever the emission settings, up to maxParticles.
    void Emit(int count);
    // Advances the system by dt seconds (the scene does this every frame).
    void Simulate(float dt);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emissionEnabled; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float PlaybackTime() const { return time_; }

    void SetEmissionEnabled(bool on) { emissionEnabled = on; }
    void SetRateOverTime(float rate) { rateOverTime = rate; }
    void SetRateOverDistance(float rate) { rateOverDistance = rate; }

    // Copies the live particles into the buffer (resized when smaller) and returns how many there are.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles with the first `count` of the buffer (at most maxParticles).
    void SetParticles(const std::vector<Particle>& buffer, int count);
    const std::vector<Particle>& Particles() const { return particles_; }

    // World position of a particle.
    Vec3 ToWorld(const Vec3& p) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class RenderSystem;
    std::uint32_t NextRandom();
    float Random01();
    void Seed();
    void EmitOne();
    void FireBursts(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0; // seconds into the current loop, after the start delay
    float delayLeft_ = 0;
    double emitCarry_ = 0; // fractions of particles owed by the rates
    bool hasLastPosition_ = false;
    Vec3 lastPosition_{0, 0, 0};
    std::uint32_t rng_ = 0x9E3779B9u;
    std::int32_t reflectedCount_ = 0;
};

} // namespace sb
