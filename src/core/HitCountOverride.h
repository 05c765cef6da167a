#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace sb {

// Gives the target below it another hit count, after its section has set it up.
class HitCountOverride : public Component {
    SB_OBJECT(HitCountOverride, Component)
public:
    std::int32_t hitCount = 1;

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
};

} // namespace sb
