/*
 * Computes what a perspective camera sees at a given depth, and the camera depth needed for a
 * wanted width.
 */
#include "src/toolkit/utils/CameraUtils.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace sb {

namespace {
float HalfFovTan(const Camera& cam) {
    return std::tan(cam.fieldOfView * 0.5f * math::Deg2Rad);
}
} // namespace

float CameraUtils::GetFrustumHeightAtZ(const Camera& cam, float z) {
    return 2.0f * std::fabs(cam.Owner().Position().z - z) * HalfFovTan(cam);
}

float CameraUtils::GetFrustumWidthAtZ(const Camera& cam, float z) {
    return GetFrustumHeightAtZ(cam, z) * cam.Aspect();
}

CamBounds CameraUtils::GetCamBounds(const Camera& cam, float z) {
    const float half = GetFrustumHeightAtZ(cam, z) * 0.5f;
    const float y = cam.Owner().Position().y;
    return {y + half, y - half};
}

float CameraUtils::GetCamZForFrustumWidthAtZ(const Camera& cam, float z, float width) {
    // Places the camera on the lower-z side: a 90 degree field of view, aspect 2, z = 0 and width
    // 40 give 0 - 40 / (2 * 1 * 2) = -10.
    return z - width / (2.0f * HalfFovTan(cam) * cam.Aspect());
}

} // namespace sb
