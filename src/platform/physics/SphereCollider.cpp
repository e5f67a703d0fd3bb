#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

void SphereCollider::SetRadius(float r) {
    if (r < 0) Log::Write("SphereCollider of '" + name() + "': negative radius taken as its magnitude");
    radius_ = std::abs(r);
    ShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace platform
