#pragma once

#include "engine/base/Reflect.h"

namespace sb {

class Camera;

// The heights a camera sees at a depth.
struct CamBounds {
    float top = 0;
    float bottom = 0;
    void Reflect(Reflector& r) {
        r.Field("top", top);
        r.Field("bottom", bottom);
    }
};

// Frustum sums of a perspective camera looking along +Z, at world depth z.
struct CameraUtils {
    static float GetFrustumHeightAtZ(const Camera& cam, float z);
    static float GetFrustumWidthAtZ(const Camera& cam, float z);
    static CamBounds GetCamBounds(const Camera& cam, float z);
    // The camera depth at which the view is `width` wide at depth z.
    static float GetCamZForFrustumWidthAtZ(const Camera& cam, float z, float width);
};

} // namespace sb
