#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "src/toolkit/random/SeededRandom.h"

#include <cstdint>
#include <vector>

namespace sb {

class BrokenElem;

// A target that cracks a little more on every hit: its pieces show and some of them are pushed out
// from its centre and turned.
class PartialBreakable : public Component {
    SB_OBJECT(PartialBreakable, Component)
public:
    PartialBreakable();

    Ref<MeshRenderer> renderer; // the intact look
    std::int32_t hitMoveElemCount = 1;
    float hitMoveElemMinDelta = 0;
    float hitMoveElemMaxDelta = 0;
    float hitRotateMax = 0; // degrees

    void Reflect(Reflector& r) override;

    void OnHit();
    const std::vector<Ref<BrokenElem>>& Elems() const { return elems_; }
    // Tests make the draws repeatable.
    void SeedRandom(std::uint64_t seed);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Ref<BrokenElem>> elems_;
    SeededRandom random_;
    std::uint64_t hitListener_ = 0;
    Ref<Component> listenedTarget_;
};

} // namespace sb
