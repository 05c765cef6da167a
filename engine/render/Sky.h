#pragma once

#include "engine/base/Math.h"

namespace sb {

class Material;

// The colour a sky material shows in a view direction: "_SkyColor1" straight up, "_SkyColor2" at the
// horizon, "_SkyColor3" straight down, blended by the direction's height (shaped by "_Exponent1"
// above and "_Exponent2" below the horizon) and scaled by "_Intensity". The sky shader computes
// the same per pixel.
Color EvaluateSky(const Material& sky, const Vec3& direction);

} // namespace sb
