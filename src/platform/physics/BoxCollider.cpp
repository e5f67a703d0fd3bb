#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"

namespace platform {

void BoxCollider::SetSize(const glm::vec3& s) {
    if (s.x < 0 || s.y < 0 || s.z < 0) Log::Write("BoxCollider of '" + name() + "': negative size taken as its magnitude");
    size_ = glm::abs(s);
    ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace platform
