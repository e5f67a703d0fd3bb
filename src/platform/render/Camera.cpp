/*
 * Lists the enabled cameras, picks the main one, and converts between world, viewport and screen.
 * World to screen goes through the view and projection matrices; the way back builds a direction
 * from the field of view and aspect, without inverting a matrix. Both take their angle from
 * verticalFieldOfView(), so a point and the ray through its pixel agree.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Enabled cameras on active objects; every one leaves through OnDisable
// (called on deactivation and on destroy requests) or its destructor.
std::vector<Camera*>& Listed() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera(const Camera& o)
    : Component(o), fieldOfView_(o.fieldOfView_), minHorizontalFov_(o.minHorizontalFov_), near_(o.near_), far_(o.far_), background_(o.background_), clear_(o.clear_) {}

Camera::~Camera() {
    // Otherwise the list would keep a pointer to a dead camera for main() to follow.
    if (listed_) OnDisable();
}

void Camera::OnEnable() {
    // A second enable must not list the camera twice.
    if (listed_) return;
    Listed().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    auto& l = Listed();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listed_ = false;
}

// One pass keeps two candidates, each the earliest created, so list order does not matter. With an
// untagged camera of index 3 and tagged ones of 5 and 8, the one with 5 wins. Null when no camera
// is active.
Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Camera* c : Listed()) {
        if (!c->IsActiveAndEnabled()) continue;
        const auto order = c->sceneObject().creationIndex();
        if (!first || order < first->sceneObject().creationIndex()) first = c;
        if (c->CompareTag("MainCamera") && (!tagged || order < tagged->sceneObject().creationIndex())) tagged = c;
    }
    return tagged ? tagged : first;
}

void Camera::SetFieldOfView(float degrees) {
    if (!(degrees > 0.01f && degrees < 179.0f)) {
        Log::Write("Camera of '" + name() + "': field of view " + std::to_string(degrees) + " out of (0, 179), kept");
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::SetNearClipPlane(float d) {
    if (!(d > 0) || !std::isfinite(d)) {
        Log::Write("Camera of '" + name() + "': near clip plane must be positive, kept");
        return;
    }
    near_ = d;
}

void Camera::SetFarClipPlane(float d) {
    if (!(d > near_) || !std::isfinite(d)) {
        Log::Write("Camera of '" + name() + "': far clip plane must lie beyond the near one, kept");
        return;
    }
    far_ = d;
}

int Camera::pixelWidth() const { return Engine::Current() ? Application::screenWidth() : 0; }
int Camera::pixelHeight() const { return Engine::Current() ? Application::screenHeight() : 0; }

void Camera::SetMinHorizontalFieldOfView(float degrees) {
    // Past 179 degrees the view would turn inside out; not a number means none.
    minHorizontalFov_ = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 179.0f) : 0.0f;
}

float Camera::verticalFieldOfView() const {
    if (minHorizontalFov_ <= 0) return fieldOfView_;
    const float halfH = glm::radians(minHorizontalFov_) * 0.5f;
    // Widens the vertical angle on narrow screens. A minimum of 60 at aspect 0.5 needs
    // 2·atan(0.577 / 0.5), about 98 degrees; at aspect 2 it needs about 32, so a field of view of
    // 60 stays.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfH) / aspect()));
    return std::min(std::max(fieldOfView_, needed), 179.0f);
}

float Camera::aspect() const {
    const int w = pixelWidth(), h = pixelHeight();
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Built from position and rotation only, so the object's scale does not distort the view.
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // The near plane can be set beyond the far one later, so far is kept just past it: near 10 and
    // far 5 give 10.01, not an inverted range.
    return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView()), aspect(), near_, std::max(far_, near_ * 1.001f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Avoids dividing by zero for a point in the camera's own plane. The returned z is the
    // distance along the view axis, negative behind the camera.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewDirection(const glm::vec2& ndc) const {
    const float t = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
    // Left at z = 1 and not normalised, so multiplying by a depth lands on the plane at that
    // depth.
    return {ndc.x * t * aspect(), ndc.y * t, 1.0f};
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    const Transform& tr = transform();
    const glm::vec3 d = ViewDirection(vp * 2.0f - 1.0f);
    Ray r;
    // Starts on the near plane, so nothing closer to the camera than that is hit.
    r.origin = tr.position() + tr.rotation() * (d * near_);
    r.direction = glm::normalize(tr.rotation() * d);
    return r;
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    // At least 1, since the size is 0 without an engine.
    const float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    return ViewportPointToRay({s.x / w, s.y / h});
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    const glm::vec3 d = ViewDirection(glm::vec2(s.x / w, s.y / h) * 2.0f - 1.0f);
    const Transform& tr = transform();
    // s.z is depth along the view axis, not distance along the ray, which makes this the reverse
    // of WorldToScreenPoint.
    return tr.position() + tr.rotation() * (d * s.z);
}

}  // namespace platform
