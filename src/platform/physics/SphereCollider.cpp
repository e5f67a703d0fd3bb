/*
 * Describes a sphere to the collider base by kind and radius; a radius of -2 is stored as 2,
 * unscaled.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

void SphereCollider::SetRadius(float r) {
    if (r < 0) Log::Write("SphereCollider of '" + name() + "': negative radius taken as its magnitude");
    radius_ = std::abs(r);
}

ColliderShape SphereCollider::Geometry() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace platform
