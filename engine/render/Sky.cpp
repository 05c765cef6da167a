/*
 * Computes on the CPU the colour a sky material shows in one direction.
 */
#include "engine/render/Sky.h"

#include "engine/render/Material.h"

#include <cmath>

namespace sb {

Color EvaluateSky(const Material& sky, const Vec3& direction) {
    const float len = glm::length(direction);
    // A zero direction counts as the horizon; (0, 3, 4) has length 5 and gives y = 0.6.
    const float y = len > 0 ? direction.y / len : 0.0f;
    const Color horizon = sky.GetColor("_SkyColor2");
    const Color c =
        y >= 0 ? Color::Lerp(horizon, sky.GetColor("_SkyColor1"), std::pow(y, sky.GetFloat("_Exponent1")))
               : Color::Lerp(horizon, sky.GetColor("_SkyColor3"), std::pow(-y, sky.GetFloat("_Exponent2")));
    const float k = sky.GetFloat("_Intensity");
    return {c.r * k, c.g * k, c.b * k, 1};
}

} // namespace sb
