/*
 * Finds a ray hit's body and transform through its collider at each call; without a collider both
 * are null.
 */
#include "platform/physics/Physics.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {

RigidBody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace platform
