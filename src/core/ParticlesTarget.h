#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

#include <vector>

namespace sb {

// Pulls the particles of the system beside it towards a point near the end of their lives (coins
// flying to the counter, sparks gathering).
class ParticlesTarget : public Component {
    SB_OBJECT(ParticlesTarget, Component)
public:
    Vec3 target{0, 0, 0}; // in the system's simulation space
    float targetDistMax = 0.1f;
    float speedMin = 0;
    float speedMax = 0;
    float moveLifeTime = 0; // seconds of life left from which a particle is pulled

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<ParticleSystem> system_;
    std::vector<Particle> particles_;
};

} // namespace sb
