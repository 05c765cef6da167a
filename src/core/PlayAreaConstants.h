#pragma once

namespace sb {

// The play area: anything farther than projMaxDist from the world origin has left it.
struct PlayAreaConstants {
    static constexpr float projMaxDist = 50.0f;
    static constexpr float projMaxDistSqr = projMaxDist * projMaxDist;
};

} // namespace sb
