/*
 * Runs a particle effect on the CPU. Each LateUpdate calls Simulate, which ages and moves the live
 * particles, drops the dead, and then turns elapsed time and distance travelled into a debt of
 * particles, paid in whole ones through Emit and EmitOne; bursts call Emit directly as the loop
 * clock passes them. Play resets the clock, the debt and the random state, while Stop ends
 * emission and by default lets live particles finish. Particle draws share one random state, so
 * adding or reordering a draw changes what a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb {

// The numbers match the enum's declaration order, so a change to the enum has to be made here too.
template <>
const EnumInfo& EnumInfoOf<ParticleShape>() {
    static const EnumInfo info{"ParticleShape", {{"NONE", 0}, {"CONE", 1}, {"SPHERE", 2}}};
    return info;
}
template <>
const EnumInfo& EnumInfoOf<SimulationSpace>() {
    static const EnumInfo info{"SimulationSpace", {{"LOCAL", 0}, {"WORLD", 1}}};
    return info;
}

namespace {
constexpr float Gravity = 9.81f;
// Rates owe whole particles; a hair of slack keeps 60 steps of 1/60 s at 10 per second from
// rounding down to 9.
constexpr double CarrySlack = 1e-6;
// A loop shorter than this would spin forever on a long frame.
constexpr float MinDuration = 1e-3f;

std::uint32_t Mix(std::uint64_t x) {
    // splitmix64 finaliser: spreads any seed (0 included) over the whole state.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    const auto s = static_cast<std::uint32_t>(x ^ (x >> 32));
    // Zero is the one state xorshift32 can't leave: it would return 0 forever.
    return s ? s : 0x9E3779B9u;
}
} // namespace

void ParticleSystem::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startDelay", startDelay);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColorMin", startColorMin);
    r.Field("startColorMax", startColorMax);
    r.Field("gravityModifier", gravityModifier);
    r.Field("simulationSpace", simulationSpace);
    r.Field("maxParticles", maxParticles);
    r.Field("autoRandomSeed", autoRandomSeed);
    r.Field("randomSeed", randomSeed);
    r.Field("emissionEnabled", emissionEnabled);
    r.Field("rateOverTime", rateOverTime);
    r.Field("rateOverDistance", rateOverDistance);
    r.Field("bursts", bursts);
    r.Field("shape", shape);
    r.Field("shapeAngle", shapeAngle);
    r.Field("shapeRadius", shapeRadius);
    r.Field("endSizeMultiplier", endSizeMultiplier);
    r.Field("endColorMultiplier", endColorMultiplier);
    r.Field("material", material);
    r.Field("sizeFollowsScale", sizeFollowsScale);
    r.State("playing", playing_);
    // State is read after Reflect returns (dumps), so it must live in the component.
    reflectedCount_ = static_cast<std::int32_t>(particles_.size());
    r.State("particleCount", reflectedCount_);
    r.State("time", time_);
}

// --- random

std::uint32_t ParticleSystem::NextRandom() {
    // xorshift32: cheap, and each system has its own sequence.
    std::uint32_t x = rng_;
    // Each shift-and-xor step is reversible, so a state that starts non-zero never becomes zero.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result runs from 0
// up to but never reaching 1, so rounding can't produce 1.
float ParticleSystem::Random01() {
    return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Seed() {
    if (autoRandomSeed) {
        const auto hi = static_cast<std::uint64_t>(Random::Range(0, 1 << 30));
        const auto lo = static_cast<std::uint64_t>(Random::Range(0, 1 << 30));
        // Two draws are joined because one covers only about 30 bits of the seed.
        rng_ = Mix((hi << 30) | lo);
    } else {
        rng_ = Mix(static_cast<std::uint64_t>(randomSeed));
    }
}

// --- playback

void ParticleSystem::Play() {
    // Playing again while already playing does not restart the effect; it has to be stopped first.
    // Particles left from an earlier run stay alive, as nothing here clears them.
    if (playing_)
        return;
    playing_ = true;
    time_ = 0;
    delayLeft_ = std::max(startDelay, 0.0f);
    emitCarry_ = 0;
    // The first step after this only records a position, so moves made before it owe no particles.
    hasLastPosition_ = false;
    Seed();
}

// Particles left alive keep moving and ageing, because Simulate updates them whether or not the
// system is playing.
void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = false;
    emitCarry_ = 0;
    if (behavior == ParticleStopBehavior::STOP_EMITTING_AND_CLEAR)
        Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// The count is a number of attempts: one that draws a lifetime of 0 or less adds nothing and is
// not retried.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0))
        return;
    const float lifetime = startLifetime.Lerp(Random01());
    if (lifetime <= 0)
        return; // a particle without a life is never seen
    Vec3 pos{0, 0, 0}, dir{0, 0, 1};
    switch (shape) {
    case ParticleShape::NONE:
        break;
    case ParticleShape::CONE: {
        // A point on the base disc; the further out, the more its direction leans to the rim angle.
        const float radius = std::max(shapeRadius, 0.0f);
        // The square root spreads points evenly over the disc's area: a draw of 0.25 gives half
        // the radius, and the inner half holds a quarter of the area.
        const float r01 = std::sqrt(Random01());
        const float around = Random01() * 2.0f * math::Pi;
        pos = Vec3{std::cos(around), std::sin(around), 0} * (r01 * radius);
        // With an angle of 25, a point halfway out leans 12.5 degrees. At radius 0 every point
        // sits in the centre, so the lean gets its own draw, or all particles would fly straight
        // ahead.
        const float lean =
            (radius > 0 ? r01 : Random01()) * math::Clamp(shapeAngle, 0.0f, 90.0f) * math::Deg2Rad;
        dir = {std::sin(lean) * std::cos(around), std::sin(lean) * std::sin(around), std::cos(lean)};
        break;
    }
    case ParticleShape::SPHERE: {
        // Uniform direction, uniform volume.
        const float z = Random01() * 2.0f - 1.0f;
        const float around = Random01() * 2.0f * math::Pi;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {ring * std::cos(around), ring * std::sin(around), z};
        // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands at
        // half the radius.
        pos = dir * (std::cbrt(Random01()) * std::max(shapeRadius, 0.0f));
        break;
    }
    }
    Particle p;
    const float speed = startSpeed.Lerp(Random01());
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime;
    p.startSize = startSize.Lerp(Random01());
    p.startColor = Color::Lerp(startColorMin, startColorMax, Random01());
    p.randomSeed = NextRandom();
    // World particles are converted once, at birth, and then no longer follow the object. Local
    // ones stay in its frame and are converted by ToWorld when needed.
    if (simulationSpace == SimulationSpace::WORLD) {
        p.position = Owner().TransformPoint(pos);
        p.velocity = Owner().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Fires the bursts due from `from` up to but not including `to`. Neighbouring spans share a bound,
// so a burst exactly on it fires once, in the later span. Cycles are counted from 0 on each call,
// and those before `from` are passed over.
void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        // The floor keeps t growing, so a burst with unlimited cycles (0 or less) still reaches
        // the end of the span.
        const float interval = std::max(b.interval, 1e-4f);
        const int cycles = b.cycles > 0 ? b.cycles : std::numeric_limits<int>::max();
        for (int k = 0; k < cycles; ++k) {
            const float t = b.time + static_cast<float>(k) * interval;
            if (t >= to || t >= std::max(duration, MinDuration))
                break;
            // Each cycle is rolled separately, and a probability of 1 or more uses up no random
            // number.
            if (t >= from && (b.probability >= 1 || Random01() < b.probability))
                Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN also becomes 0.
    if (!(dt > 0))
        dt = 0;
    // Existing particles age and move first, so the newest ones start where they are emitted.
    Vec3 gravity{0, -Gravity * gravityModifier, 0};
    // Gravity points down in the world, so local particles need it turned into the object's frame,
    // anew each step because the object may rotate.
    if (simulationSpace == SimulationSpace::LOCAL && Owner().GetScene())
        gravity = Owner().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, with modifier 1 and dt 0.1, a particle falls 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Done before emitting, so the dead make room under maxParticles for this step's new
    // particles.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    const Vec3 here = Owner().Position();
    if (playing_) {
        float step = dt;
        if (delayLeft_ > 0) {
            // The delay uses up only its share of the step: 0.01 s left in a step of 0.016 s
            // leaves 0.006 s for emitting.
            const float wait = std::min(delayLeft_, step);
            delayLeft_ -= wait;
            step -= wait;
        }
        const bool started = delayLeft_ <= 0;
        const float loop = std::max(duration, MinDuration);
        // With emission off the clock still runs, but the span owes nothing and its bursts are
        // skipped, not postponed.
        auto emitSpan = [&](float from, float to) {
            if (!emissionEnabled)
                return;
            emitCarry_ += static_cast<double>(std::max(rateOverTime, 0.0f)) * static_cast<double>(to - from);
            FireBursts(from, to);
        };
        if (started && step > 0) {
            float end = time_ + step;
            if (looping) {
                // A step over the loop's end is split there. With a loop of 5, time 4.9 and a step
                // of 0.3, the spans are 4.9 to 5 and 0 to 0.2, so a burst at time 0 fires again.
                while (end >= loop) {
                    emitSpan(time_, loop);
                    end -= loop;
                    time_ = 0;
                }
                emitSpan(time_, end);
                time_ = end;
            } else {
                // A single run stops its clock at the duration, and later steps find no span left
                // to emit.
                const float stop = std::min(end, loop);
                if (time_ < loop)
                    emitSpan(time_, stop);
                time_ = stop;
            }
        }
        // time_ has already advanced, so the step that finishes a single run adds no distance.
        if (emissionEnabled && started && hasLastPosition_ && rateOverDistance > 0 &&
            (looping || time_ < loop))
            emitCarry_ += static_cast<double>(rateOverDistance) *
                          static_cast<double>(glm::distance(here, lastPosition_));
        const auto owed = static_cast<long long>(std::floor(emitCarry_ + CarrySlack));
        if (owed > 0) {
            // The slack can round the debt up, which would leave a tiny negative rest. The whole
            // debt is taken off even when there is little room, so a full system does not save up
            // particles to release later.
            emitCarry_ = std::max(0.0, emitCarry_ - static_cast<double>(owed));
            const long long room =
                std::max<long long>(0, maxParticles - static_cast<long long>(particles_.size()));
            Emit(static_cast<int>(std::min(owed, room)));
        }
        // A single run counts as playing until its last particle has died.
        if (!looping && time_ >= loop && particles_.empty())
            playing_ = false;
    }
    // Recorded even while stopped or delayed, so distance is measured over one step.
    lastPosition_ = here;
    hasLastPosition_ = true;
}

// A larger buffer keeps its size, and entries past the returned count hold old data.
int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    if (buffer.size() < particles_.size())
        buffer.resize(particles_.size());
    std::copy(particles_.begin(), particles_.end(), buffer.begin());
    return static_cast<int>(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    // A negative count becomes 0, which clears the system.
    count = std::clamp(count, 0, std::min(static_cast<int>(buffer.size()), std::max(maxParticles, 0)));
    particles_.assign(buffer.begin(), buffer.begin() + count);
}

float ParticleSystem::SizeScale() const {
    if (!sizeFollowsScale)
        return 1.0f;
    // A mirrored axis has negative scale but still enlarges: (-2, 1, 1) gives 2.
    const Vec3 s = glm::abs(Owner().LossyScale());
    return std::max({s.x, s.y, s.z});
}

Vec3 ParticleSystem::ToWorld(const Vec3& p) const {
    return simulationSpace == SimulationSpace::LOCAL ? Owner().TransformPoint(p) : p;
}

void ParticleSystem::OnEnable() {
    // An object reused elsewhere must not owe particles for the jump from its old place.
    hasLastPosition_ = false;
    if (Scene* scene = GetScene())
        scene->System<RenderSystem>().Add(*this);
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    // A pooled effect comes back clean: nothing left over from its last use.
    playing_ = false;
    particles_.clear();
    if (Scene* scene = GetScene())
        if (RenderSystem* rs = scene->FindSystem<RenderSystem>())
            rs->Remove(*this);
}

void ParticleSystem::LateUpdate() {
    Simulate(Time().DeltaTime());
}

} // namespace sb
