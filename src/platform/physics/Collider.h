#pragma once
// Collider: the shape of an object for physics, rays and pointer presses.
//
// A collider belongs to the nearest enabled RigidBody on its object or an
// ancestor and moves with it; without one it is static (it may still be
// moved by code: the world follows its transform at every step and ray
// cast). A trigger never pushes anything: bodies pass through it and
// OnTriggerEnter goes to the trigger's object and to the entering body's
// object. Triggers are ignored by ray casts. A rays-only collider is the
// opposite: ray casts (and pointer presses) hit it, bodies pass through it
// and it has no contacts; it never joins a body, it is always static.
//
// The collider joins the world when enabled on an active object and leaves
// it at once when disabled, deactivated or destroyed. The world reads shape
// and scale changes at the next step. Friction and bounciness of two
// colliders in contact are averaged.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"

namespace platform {

class RigidBody;
namespace detail {
struct ColliderEntry;
}

// The geometry of a collider in its object's local space (before scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, end to end
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Collider() = default;
    // A copy (template instantiation) keeps the settings, not the place in the world.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    bool raysOnly() const { return raysOnly_; }
    void SetRaysOnly(bool raysOnly);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // Centre of the shape in the object's local space (scaled with the object).
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    // World-space axis-aligned box around the shape, from the current transform.
    Bounds bounds() const;
    // The body this collider moves with, or none (static).
    RigidBody* attachedRigidbody() const;
    // The whole geometry: the subclass's, around center().
    ColliderShape shape() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The subclass's own geometry (kind and sizes; the centre is filled in).
    virtual ColliderShape Geometry() const = 0;

private:
    friend class PhysicsWorld;
    detail::ColliderEntry* entry_ = nullptr;  // set while in the world
    glm::vec3 center_{0.0f};
    bool trigger_ = false;
    bool raysOnly_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

}  // namespace platform
