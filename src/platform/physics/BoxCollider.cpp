/*
 * Stores a box size as magnitudes and returns it as a box description; Collider::shape()
 * overwrites the centre with its own.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"

namespace platform {

void BoxCollider::SetSize(const glm::vec3& s) {
    if (s.x < 0 || s.y < 0 || s.z < 0) Log::Write("BoxCollider of '" + name() + "': negative size taken as its magnitude");
    size_ = glm::abs(s);
}

ColliderShape BoxCollider::Geometry() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace platform
