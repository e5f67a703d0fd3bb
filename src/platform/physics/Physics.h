#pragma once
// Queries of the physics world of the running engine.
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/Ray.h"

namespace platform {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the surface hit, facing the ray's origin
    float distance = 0;
    // Valid for the current frame (the collider may be destroyed at its end).
    Collider* collider = nullptr;
    RigidBody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    // Nearest non-trigger collider along the ray (any length by default; in
    // practice 10 km). The world first follows every transform moved by code.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity());
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace platform
