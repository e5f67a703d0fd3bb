#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

void CapsuleCollider::SetRadius(float r) {
    if (r < 0) Log::Write("CapsuleCollider of '" + name() + "': negative radius taken as its magnitude");
    radius_ = std::abs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (h < 0) Log::Write("CapsuleCollider of '" + name() + "': negative height taken as its magnitude");
    height_ = std::abs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Write("CapsuleCollider of '" + name() + "': direction " + std::to_string(axis) + " is not 0, 1 or 2; y used");
        axis = 1;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace platform
