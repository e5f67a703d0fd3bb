#pragma once
// What a component receives in OnCollisionEnter.
//
// Delivered after the fixed step in which two colliders began to touch, to
// the components of both objects (the object of the rigid body a collider
// belongs to, or the collider's own object when it is static). The pointers
// are valid for the call only: keep a Ref if anything must outlive it.
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class SceneObject;
class Collider;
class RigidBody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other body toward the receiving one.
    glm::vec3 normal{0.0f};
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    SceneObject* gameObject = nullptr;  // the other object (its body's object)
    Collider* collider = nullptr;       // the other collider
    RigidBody* rigidbody = nullptr;     // the other body, none for a static collider
    std::vector<ContactPoint> contacts;
    // Velocity of the other body minus that of the receiving body, taken just
    // before the impact (so a body that struck a wall at 25 m/s reports 25).
    glm::vec3 relativeVelocity{0.0f};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace platform
