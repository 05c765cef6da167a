#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace sb {

enum class LightShadows { NONE, HARD, SOFT };

template <>
const EnumInfo& EnumInfoOf<LightShadows>();

// Sunlight: shines along its object's +Z over the whole scene. The renderer uses the first enabled one.
class DirectionalLight : public Component {
    SB_OBJECT(DirectionalLight, Component)
public:
    Color color{1, 0.956f, 0.839f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::SOFT;
    float shadowStrength = 1;  // 0: shadows invisible, 1: only ambient light in the shade
    float shadowDistance = 60; // shadows are drawn up to this far from the camera

    void Reflect(Reflector& r) override;

    Vec3 Direction() const;
    void SetColor(const Color& c) { color = c; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The scene's lighting environment: ambient light and the sky drawn behind everything by cameras
// that clear to the sky. The renderer uses the first enabled one; without one the ambient is grey
// and there is no sky.
class RenderSettings : public Component {
    SB_OBJECT(RenderSettings, Component)
public:
    Color ambientColor{0.21f, 0.23f, 0.26f, 1};
    // A hemisphere around it: what faces up gets ambientSkyColor, what faces down ambientGroundColor.
    // Either left at alpha 0 (the default) is ambientColor: a flat ambient.
    Color ambientSkyColor{0, 0, 0, 0};
    Color ambientGroundColor{0, 0, 0, 0};
    // Scene light is scaled by exposure, then tone-mapped, then multiplied by the grade.
    float exposure = 1;
    Color gradeColor{1, 1, 1, 1};
    AssetRef<Material> skyMaterial;

    void Reflect(Reflector& r) override;

    // The settings in force in a scene, or null.
    static RenderSettings* Find(Scene& scene);
    void SetSkyMaterial(std::shared_ptr<Material> material);
    void SetAmbientColor(const Color& c) { ambientColor = c; }
    void SetHemisphere(const Color& sky, const Color& ground) {
        ambientSkyColor = sky;
        ambientGroundColor = ground;
    }
    void SetExposure(float e) { exposure = e; }
    void SetGradeColor(const Color& c) { gradeColor = c; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sb
