#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A sphere around center; its radius scales with the largest axis of the object.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f};
};

}  // namespace platform
