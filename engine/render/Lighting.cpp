/*
 * Makes a scene's sunlight and lighting environment known to its RenderSystem: each component adds
 * itself when enabled and removes itself when disabled, and does neither without a scene. Find
 * goes the other way and asks that system for the settings in force. The light's direction comes
 * from its owner on each call, so turning the object turns the light.
 */
#include "engine/render/Lighting.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace sb {

template <>
const EnumInfo& EnumInfoOf<LightShadows>() {
    // The numbers must match the enumerators' own values, so a new enumerator needs its entry
    // here.
    static const EnumInfo info{"LightShadows", {{"NONE", 0}, {"HARD", 1}, {"SOFT", 2}}};
    return info;
}

void DirectionalLight::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("shadows", shadows);
    r.Field("shadowStrength", shadowStrength);
    r.Field("shadowDistance", shadowDistance);
}

Vec3 DirectionalLight::Direction() const {
    return Owner().Forward();
}

void DirectionalLight::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<RenderSystem>().Add(*this);
}

void DirectionalLight::OnDisable() {
    if (Scene* scene = GetScene())
        if (RenderSystem* rs = scene->FindSystem<RenderSystem>())
            rs->Remove(*this);
}

void RenderSettings::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ambientColor", ambientColor);
    r.Field("skyMaterial", skyMaterial);
    r.Field("ambientSkyColor", ambientSkyColor);
    r.Field("ambientGroundColor", ambientGroundColor);
    r.Field("exposure", exposure);
    r.Field("gradeColor", gradeColor);
}

RenderSettings* RenderSettings::Find(Scene& scene) {
    if (RenderSystem* rs = scene.FindSystem<RenderSystem>())
        return rs->ActiveSettings();
    return nullptr;
}

void RenderSettings::SetSkyMaterial(std::shared_ptr<Material> material) {
    // The path is taken before the pointer is moved: arguments have no fixed evaluation order, so
    // reading it inside the call below could meet an emptied pointer. A null material gets an
    // empty path.
    std::string path = material ? material->Path() : std::string();
    skyMaterial = AssetRef<Material>(std::move(material), std::move(path));
}

void RenderSettings::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<RenderSystem>().Add(*this);
}

void RenderSettings::OnDisable() {
    if (Scene* scene = GetScene())
        if (RenderSystem* rs = scene->FindSystem<RenderSystem>())
            rs->Remove(*this);
}

} // namespace sb
