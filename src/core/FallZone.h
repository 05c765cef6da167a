#pragma once

#include "engine/scene/Component.h"

namespace sb {

// Marks a trigger volume that kills the live targets falling into it.
class FallZone : public Component {
    SB_OBJECT(FallZone, Component)
};

} // namespace sb
