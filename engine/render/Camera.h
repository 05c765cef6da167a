#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace sb {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SKYBOX, SOLID_COLOR, DEPTH_ONLY, NOTHING };

template <>
const EnumInfo& EnumInfoOf<CameraClear>();

// Looks along its object's +Z. Screen points are pixels from the bottom-left of the screen
// (Screen::Width x Screen::Height); viewport points run 0..1 the same way, with z the distance in
// front of the camera along its forward axis.
class Camera : public Component {
    SB_OBJECT(Camera, Component)
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height
    CameraClear clearFlags = CameraClear::SKYBOX;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Objects on these layers are not drawn by this camera.
    std::vector<std::string> hiddenLayers;
    // Cameras draw from the lowest depth up.
    float depth = 0;

    void Reflect(Reflector& r) override;

    // The scene's first enabled camera (in the order they were enabled), or null. Each scene has its
    // own: a camera in another scene (a preview, a test) never becomes this one's main.
    static Camera* Main(Scene& scene);

    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // For a picture of another shape than the screen (a render into a texture).
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    bool IsLayerVisible(std::string_view layer) const;
    void SetLayerVisible(std::string_view layer, bool visible);

    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sb
