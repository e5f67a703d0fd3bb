#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A capsule along one local axis (direction 0 x, 1 y, 2 z); height is
// measured end to end, caps included, and is never less than 2 × radius.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    ColliderShape Geometry() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform
