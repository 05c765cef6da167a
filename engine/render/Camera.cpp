/*
 * Derives view and projection matrices from the owner's placement and the lens fields, and carries
 * points between world, viewport and screen space with them. Enabling and disabling adds the
 * camera to the scene's RenderSystem and removes it again; Main reads that list. Screen
 * conversions only rescale pixels and hand over to the viewport ones, which project through the
 * combined matrix or go back through its inverse in NearFar. No matrix is stored, so a changed
 * field or a moved owner shows in the next call.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<CameraClear>() {
    static const EnumInfo info{"CameraClear",
                               {{"SKYBOX", 0}, {"SOLID_COLOR", 1}, {"DEPTH_ONLY", 2}, {"NOTHING", 3}}};
    return info;
}

void Camera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("orthographic", orthographic);
    r.Field("orthographicSize", orthographicSize);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("hiddenLayers", hiddenLayers);
    r.Field("depth", depth);
}

Camera* Camera::Main(Scene& scene) {
    const RenderSystem* rs = scene.FindSystem<RenderSystem>();
    return rs && !rs->Cameras().empty() ? rs->Cameras().front() : nullptr;
}

void Camera::OnEnable() {
    if (Scene* scene = GetScene())
        scene->System<RenderSystem>().Add(*this);
}

void Camera::OnDisable() {
    if (Scene* scene = GetScene())
        if (RenderSystem* rs = scene->FindSystem<RenderSystem>())
            rs->Remove(*this);
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(std::max(Screen::Height(), 1));
}

Mat4 Camera::ViewMatrix() const {
    // Rigid inverse of the camera's placement; its scale never distorts the view.
    const Mat4 rotation = glm::mat4_cast(glm::conjugate(Owner().Rotation()));
    // translate multiplies on the right, so a point is first made relative to the camera and then
    // turned. The conjugate equals the inverse only for a unit quaternion.
    return glm::translate(rotation, -Owner().Position());
}

Mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Near 0 and far 0 become 0.0001 and 0.0011, so the depth range does not collapse to zero.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        // Size 5 at aspect 1.6 shows 16 units across and 10 up.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    const float fov = math::Clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad;
    return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

bool Camera::IsLayerVisible(std::string_view layer) const {
    return std::find(hiddenLayers.begin(), hiddenLayers.end(), layer) == hiddenLayers.end();
}

void Camera::SetLayerVisible(std::string_view layer, bool visible) {
    // Erasing first keeps a layer that is hidden twice from being listed twice.
    std::erase(hiddenLayers, std::string(layer));
    if (!visible)
        hiddenLayers.emplace_back(layer);
}

namespace {
// The world points where a viewport point's line of sight crosses the near and far planes.
void NearFar(const Camera& cam, const Vec2& viewport, Vec3& nearPoint, Vec3& farPoint) {
    // Both projections map depth to -1..1, hence the two z values below; dividing by w undoes the
    // perspective.
    const Mat4 inv = glm::inverse(cam.ViewProjectionMatrix());
    const Vec2 ndc = viewport * 2.0f - 1.0f;
    const Vec4 n = inv * Vec4(ndc, -1, 1);
    const Vec4 f = inv * Vec4(ndc, 1, 1);
    nearPoint = Vec3(n) / n.w;
    farPoint = Vec3(f) / f.w;
}
Vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}
} // namespace

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    Vec3 n, f;
    NearFar(*this, viewport, n, f);
    return {n, glm::normalize(f - n)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    return ViewportPointToRay(screen / ScreenSize());
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1);
    float w = clip.w;
    // A point level with the camera has w near 0 in perspective; the nudge keeps its sign and
    // avoids dividing by zero.
    if (std::fabs(w) < 1e-7f)
        w = w < 0 ? -1e-7f : 1e-7f;
    const Vec2 ndc = Vec2(clip) / w;
    // World distance along forward, not clip depth: negative behind the camera, where x and y
    // alone can still look valid.
    const float z = glm::dot(world - Owner().Position(), Owner().Forward());
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    Vec3 n, f;
    NearFar(*this, Vec2(viewport), n, f);
    // Depth along the camera's forward grows linearly along the line of sight.
    const Vec3 fwd = Owner().Forward();
    const float dn = glm::dot(n - Owner().Position(), fwd);
    const float df = glm::dot(f - Owner().Position(), fwd);
    // With planes at 0.3 and 1000, depth 10 gives t = 9.7 / 999.7, about 0.0097. Depths outside
    // the planes extrapolate, as t is not clamped.
    const float t = std::fabs(df - dn) < 1e-12f ? 0.0f : (viewport.z - dn) / (df - dn);
    return n + (f - n) * t;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    return {screen.x / ScreenSize().x, screen.y / ScreenSize().y, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    return {viewport.x * ScreenSize().x, viewport.y * ScreenSize().y, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace sb
