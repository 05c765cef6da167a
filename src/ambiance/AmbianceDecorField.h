#pragma once

#include "engine/scene/Component.h"
#include "src/ambiance/DecorShapes.h"

#include <cstdint>
#include <string>

namespace sb {

// A field of one decor shape, drawn as a single merged mesh: on creation it builds `part` of
// `shape` at `count` places scattered over its area (or, with count 0, one copy at its own place)
// and hands the mesh to the renderer on its object. The renderer's material (and an
// AmbianceSpecialColor beside it) gives the part its colour; sibling fields with the same shape,
// seed and area carry the shape's other parts, in step.
class AmbianceDecorField : public Component {
    SB_OBJECT(AmbianceDecorField, Component)
public:
    std::string shape;
    std::string part;
    std::int32_t seed = 0;
    std::int32_t count = 0;
    DecorArea area;

    void Reflect(Reflector& r) override;
    // Builds the mesh again (after a change of fields); false, with an error, for an unknown shape
    // or part or a missing renderer.
    bool Build();

protected:
    void Awake() override;
};

} // namespace sb
