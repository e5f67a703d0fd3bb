#pragma once
// The physics world of an engine (Bullet). Created on first use by the
// first collider or rigid body; it also brings the pointer module along.
//
// Each fixed step of 0.02 s: follow the transforms moved by code, apply the
// forces and moves added since the last step, advance Bullet in internal
// substeps (one while everything moves slowly for its size, up to 16 while
// a body is fast, so that a fast ball neither passes through a thin wall
// nor loses its bounce: Bullet's own continuous collision stops the ball
// at the wall but keeps too little of its bounce, 14.5 or 2.5 m/s instead
// of 20 in the fast-ball test), read
// the contacts after every substep, write the bodies' poses back, then
// deliver contact-begin and trigger-enter events. Events are collected
// during the step and delivered after it, when the world is consistent; the
// handlers may add forces, create, deactivate or destroy objects.
#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/EngineModule.h"
#include "platform/core/Ray.h"

namespace platform {

class Collider;
class RigidBody;
struct RaycastHit;

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world (created if needed).
    static PhysicsWorld& Get();

    int order() const override { return 0; }
    void FixedStep(float dt) override;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    static constexpr int kMinSubsteps = 1;
    static constexpr int kMaxSubsteps = 16;
    int lastSubsteps() const;
    // Bullet objects in the world (static colliders, triggers, bodies).
    std::size_t ObjectCount() const;

    // ---- Used by the components ----------------------------------------------
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    // Structure changed (trigger flag, kinematic switch, shape...).
    void MarkDirty();
    void ApplyBodySettings(RigidBody& b);
    void PushVelocities(RigidBody& b);
    void PullVelocities(const RigidBody& b, glm::vec3& v, glm::vec3& w) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
