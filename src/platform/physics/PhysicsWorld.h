#pragma once
// The physics world of an engine (Bullet). Created on first use by the
// first collider or rigid body; it also brings the pointer module along.
//
// Each fixed step of 0.02 s: follow what code changed (a transform moved, a
// collider edited, a body or collider added or removed), apply the forces
// and moves added since the last step, advance Bullet once (a fast convex
// body is swept by Bullet's continuous collision and stopped where it first
// touches, keeping its speed for the bounce at the next step; the step is
// cut into up to 16 substeps only while a fast body may meet another moving
// one, or is a compound, which Bullet does not sweep), read the contacts
// after every (sub)step, write the moving bodies' poses back, then deliver
// contact-begin and trigger-enter events.
// Events are collected during the step and delivered after it, when the
// world is consistent; the handlers may add forces, create, deactivate or
// destroy objects. A body at rest falls asleep the Bullet way and costs
// nothing; code that moves, pushes or changes it, a static collider it
// rests on moving or leaving, or a body touching it wakes it (its contacts
// go on, with no new begin event).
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

    int order() const override { return module_order::kPhysics; }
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
