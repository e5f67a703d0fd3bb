#pragma once
// What entered a trigger: the object of the body the collider moves with
// (a ball's child collider still counts as the ball), or the collider's own
// object when it is static.
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace zalvora {

inline platform::SceneObject& ObjetoQueEntrou(platform::Collider& other) {
    if (platform::RigidBody* rb = other.attachedRigidbody()) return rb->sceneObject();
    return other.sceneObject();
}

}  // namespace zalvora
