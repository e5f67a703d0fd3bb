/*
 * Cleans capsule settings as they are stored: negative lengths lose their sign and an unknown axis
 * becomes y, so Geometry() can copy them out unchecked.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

void CapsuleCollider::SetRadius(float r) {
    if (r < 0) Log::Write("CapsuleCollider of '" + name() + "': negative radius taken as its magnitude");
    radius_ = std::abs(r);
}

// A height below twice the radius is kept; Collider::bounds() raises it: radius 0.5 with height
// 0.6 gives a box 1 high.
void CapsuleCollider::SetHeight(float h) {
    if (h < 0) Log::Write("CapsuleCollider of '" + name() + "': negative height taken as its magnitude");
    height_ = std::abs(h);
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Write("CapsuleCollider of '" + name() + "': direction " + std::to_string(axis) + " is not 0, 1 or 2; y used");
        axis = 1;
    }
    direction_ = axis;
}

ColliderShape CapsuleCollider::Geometry() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace platform
