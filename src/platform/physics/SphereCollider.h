#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A sphere around center; its radius scales with the largest axis of the object.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    ColliderShape Geometry() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
