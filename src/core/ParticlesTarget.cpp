/*
 * Steers the particles of the ParticleSystem on its own object towards a point once little of
 * their life is left. Start sizes a buffer, and Update copies the particles into it, moves those
 * that qualify and writes them all back.
 */
#include "src/core/ParticlesTarget.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sb {

void ParticlesTarget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("targetDistMax", targetDistMax);
    r.Field("speedMin", speedMin);
    r.Field("speedMax", speedMax);
    r.Field("moveLifeTime", moveLifeTime);
}

void ParticlesTarget::Start() {
    system_ = Ref<ParticleSystem>(GetComponent<ParticleSystem>());
    if (const ParticleSystem* s = system_.Get())
        particles_.resize(static_cast<std::size_t>(std::max(0, s->maxParticles)));
}

void ParticlesTarget::Update() {
    ParticleSystem* s = system_.Get();
    if (!s)
        return;
    const int count = s->GetParticles(particles_);
    const float dt = Time().DeltaTime();
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        if (p.remainingLifetime >= moveLifeTime)
            continue;
        const Vec3 to = target - p.position;
        const float dist = glm::length(to);
        if (dist <= targetDistMax)
            continue;
        // The particle's own seed keeps one speed for its whole life.
        const float k = std::min(static_cast<float>(p.randomSeed) / 4294967296.0f, 1.0f);
        // With speeds from 2 to 6, a seed of 2147483648 gives k = 0.5, hence 4 units per second.
        const float step = (speedMin + (speedMax - speedMin) * k) * dt;
        // A step longer than the remaining distance lands on the target instead of overshooting
        // it.
        p.position = step >= dist ? target : p.position + to / dist * step;
    }
    s->SetParticles(particles_, count);
}

} // namespace sb
