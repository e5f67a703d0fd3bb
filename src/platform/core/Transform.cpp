#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p ? &p->transform() : nullptr;
}

namespace {

// Every matrix here is affine (bottom row 0 0 0 1), so the products below
// leave out the terms that only add zeros. They sum in the order of glm's
// full 4x4 products, so the values are those the full products give, at a
// fraction of their cost: an object deep in a rig is placed every frame.

// translate(p) * rotation(q) * scale(s).
glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const glm::mat3 r = glm::mat3_cast(q);
    return {glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f), glm::vec4(p, 1.0f)};
}

// a * b.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    const glm::vec3 a0(a[0]), a1(a[1]), a2(a[2]), a3(a[3]);
    glm::mat4 r;
    for (int j = 0; j < 3; ++j) r[j] = glm::vec4(a0 * b[j][0] + a1 * b[j][1] + a2 * b[j][2], 0.0f);
    r[3] = glm::vec4(a0 * b[3][0] + a1 * b[3][1] + a2 * b[3][2] + a3, 1.0f);
    return r;
}

}  // namespace

const glm::mat4& Transform::WorldMatrix() const {
    const Transform* p = parent();
    const glm::mat4* above = p ? &p->WorldMatrix() : nullptr;
    const std::uint64_t parentVersion = p ? p->world_.version : 0;
    // Versions are never reused, so a new parent, or none, shows too.
    if (world_.ownStamp == stamp_.value && world_.parentVersion == parentVersion)
        return world_.matrix;
    const glm::mat4 m = LocalMatrix(localPosition_, localRotation_, localScale_);
    world_.matrix = above ? AffineProduct(*above, m) : m;
    world_.ownStamp = stamp_.value;
    world_.parentVersion = parentVersion;
    world_.version = Stamp::Next();
    return world_.matrix;
}

glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

glm::vec3 Transform::position() const {
    if (const Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (const Transform* p = parent()) localPosition_ = p->InverseTransformPoint(world);
    else localPosition_ = world;
    stamp_.Renew();
}

glm::quat Transform::rotation() const {
    if (const Transform* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    if (const Transform* p = parent()) localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else localRotation_ = glm::normalize(world);
    stamp_.Renew();
}

glm::vec3 Transform::lossyScale() const {
    if (const Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // m * (local, 1), summed as glm sums it.
    const glm::mat4& m = WorldMatrix();
    return (glm::vec3(m[0]) * local.x + glm::vec3(m[1]) * local.y) + (glm::vec3(m[2]) * local.z + glm::vec3(m[3]));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

namespace {
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    // Snap values within rounding error of a full turn to 0.
    if (w > 359.9999f) w = 0.0f;
    return w;
}
}  // namespace

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
    // R = Ry(yaw) * Rx(pitch) * Rz(roll). With m = R:
    //   m[2][1] (row 1, col 2 in math notation) = -sin(pitch)
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    // Pitch from atan2 rather than asin: asin loses a quarter of a degree
    // near ±90°, where sin(pitch) is flat.
    const float sp = -m[2][1];
    const float cp = std::hypot(m[0][1], m[1][1]);  // cos(pitch) >= 0
    const float pitch = std::atan2(sp, cp);
    float yaw, roll;
    if (cp < 1e-6f) {
        // Gimbal lock: pitch ±90°, fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    } else {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

}  // namespace platform
