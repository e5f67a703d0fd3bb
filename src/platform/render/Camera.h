#pragma once
// Camera: a perspective view of the world from its object, looking along the
// object's +z (left-handed, +y up). The aspect ratio follows the screen.
//
// Screen points are pixels with the origin at the bottom-left, y up; their z
// is the distance in front of the camera along its view axis (negative
// behind it). Viewport points are the same in [0, 1].
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ray.h"

namespace platform {

// What the renderer clears before the camera draws: the background colour
// and depth, or depth only, for a scene whose own backdrop covers every
// pixel of the view (the colour would only be painted over).
enum class CameraClear { SolidColor, DepthOnly };

class Camera final : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // Vertical field of view, degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // The least horizontal field of view, degrees (0: none). On a screen too
    // narrow for it (a phone held upright) the vertical field widens until
    // the view is this wide; wider screens keep fieldOfView().
    float minHorizontalFieldOfView() const { return minHorizontalFov_; }
    void SetMinHorizontalFieldOfView(float degrees);
    // The vertical field of view drawn and cast with at this screen's shape.
    float verticalFieldOfView() const;
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d);
    glm::vec4 backgroundColor() const { return background_; }
    void SetBackgroundColor(const glm::vec4& rgba) { background_ = rgba; }
    // The background colour still tints the fog with DepthOnly.
    CameraClear clear() const { return clear_; }
    void SetClear(CameraClear c) { clear_ = c; }

    int pixelWidth() const;
    int pixelHeight() const;
    // Width ÷ height of the screen (1 while the screen has no size).
    float aspect() const;

    // For the renderer: world -> camera (view) and camera -> clip (z in [-1, 1]).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // screen.z: distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // The first enabled camera on an active object tagged "MainCamera", else
    // the first enabled camera on an active object (creation order), else none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 ViewDirection(const glm::vec2& ndc) const;  // camera space, z = 1

    float fieldOfView_ = 60.0f;
    float minHorizontalFov_ = 0.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    glm::vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clear_ = CameraClear::SolidColor;
    bool listed_ = false;
};

}  // namespace platform
