/*
 * Cracks a target a little further on each hit. Awake gathers the pieces, seeds the private
 * generator and subscribes to the onHit of the HitTarget on the same object; OnDestroy
 * unsubscribes. Each hit then hides the intact mesh, shows the pieces, and pushes and turns a few
 * drawn at random. Moves are applied to where a piece already is, so the damage builds up.
 */
#include "src/core/PartialBreakable.h"

#include "engine/base/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/SceneObject.h"
#include "src/core/BrokenElem.h"
#include "src/core/HitTarget.h"
#include "src/toolkit/random/RandomExtensions.h"

#include <limits>

namespace sb {

namespace {

// From the shared source, which a seeded run seeds: a clock's seed made the pieces a hit moves, and
// so the run, differ from one play of the same seed and taps to the next.
std::uint32_t SharedSeed() {
    // Each call uses up one draw of the shared source, so one more caller shifts the later draws
    // of a seeded run.
    return static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()));
}

// The middle of the points' box, in the piece's own space; its position when it has no points.
Vec3 LocalCentre(const SceneObject& piece) {
    const MeshCollider* collider = piece.GetComponent<MeshCollider>();
    if (!collider || collider->Points().empty())
        return Vec3(0);
    Vec3 lo = collider->Points().front(), hi = lo;
    for (const Vec3& p : collider->Points()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The box's middle, not the average of the points, so a dense cluster does not pull it: x
    // values of 0, 0, 0 and 4 give 2, not 1.
    return (lo + hi) * 0.5f;
}

} // namespace

void PartialBreakable::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("renderer", renderer);
    r.Field("hitMoveElemCount", hitMoveElemCount);
    r.Field("hitMoveElemMinDelta", hitMoveElemMinDelta);
    r.Field("hitMoveElemMaxDelta", hitMoveElemMaxDelta);
    r.Field("hitRotateMax", hitRotateMax);
}

// The zero seed only fills the member until Awake replaces it.
PartialBreakable::PartialBreakable() : random_(0) {}

void PartialBreakable::SeedRandom(std::uint64_t seed) {
    // Only the low 32 bits count. Call it after Awake, which would otherwise replace this seed
    // with a shared one.
    random_ = SeededRandom(static_cast<std::uint32_t>(seed));
}

void PartialBreakable::Awake() {
    random_ = SeededRandom(SharedSeed());
    elems_.clear();
    for (BrokenElem* elem : Owner().GetComponentsInChildren<BrokenElem>(true))
        elems_.emplace_back(elem);
    if (HitTarget* target = GetComponent<HitTarget>()) {
        listenedTarget_ = Ref<Component>(target);
        hitListener_ = target->onHit.AddListener([this] { OnHit(); });
    }
}

void PartialBreakable::OnDestroy() {
    // The cast holds because Awake stores nothing but a HitTarget in this reference. It yields
    // null when there was no target to listen to, and then there is nothing to remove.
    if (auto* target = static_cast<HitTarget*>(listenedTarget_.Get()))
        target->onHit.RemoveListener(hitListener_);
}

void PartialBreakable::OnHit() {
    if (MeshRenderer* r = renderer.Get())
        r->SetEnabled(false);
    for (const Ref<BrokenElem>& ref : elems_)
        if (BrokenElem* elem = ref.Get())
            elem->Owner().SetActive(true);
    if (elems_.empty() || hitMoveElemCount <= 0)
        return;
    const Vec3 origin = Owner().Position();
    // Pieces are drawn with repeats: three moves over two pieces shift at least one of them twice.
    for (std::int32_t i = 0; i < hitMoveElemCount; ++i) {
        const Ref<BrokenElem>* picked = RandomExtensions::ListElem(random_, elems_);
        BrokenElem* elem = picked ? picked->Get() : nullptr;
        // All the draws come before the check for a lost piece, so a missing one uses up as many
        // numbers as a live one and the later picks stay the same.
        const float distance = RandomExtensions::MinMax(random_, hitMoveElemMinDelta, hitMoveElemMaxDelta);
        const float rx = RandomExtensions::MinMax(random_, -hitRotateMax, hitRotateMax);
        const float ry = RandomExtensions::MinMax(random_, -hitRotateMax, hitRotateMax);
        const float rz = RandomExtensions::MinMax(random_, -hitRotateMax, hitRotateMax);
        if (!elem)
            continue;
        SceneObject& piece = elem->Owner();
        // Measured from the middle of the piece's points, so a piece whose own origin lies on the
        // target's still gets an outward direction.
        Vec3 dir = piece.TransformPoint(LocalCentre(piece)) - origin;
        const float len = glm::length(dir);
        // An offset of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8), so a distance of 0.5
        // moves the piece by (0, 0.3, 0.4). A piece centred on the origin has no direction: it is
        // turned but not pushed, and nothing is divided by zero.
        dir = len > 1e-5f ? dir / len : Vec3(0);
        piece.Translate(dir * distance, false);
        piece.Rotate(Vec3(rx, ry, rz), false);
    }
}

} // namespace sb
