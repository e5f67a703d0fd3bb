/*
 * Holds a body's settings, velocities and pending moves, and hands them to the physics world.
 * While entry_ is set the velocity getters ask the world, otherwise the fields here answer. Light
 * settings go through Changed(); a new mass, centre of mass or kinematic state takes the body out
 * and registers it again, with the velocities read first so that they are not lost. Forces and
 * moves only gather here until a step.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Finite.h"

namespace platform {

using detail::Finite;

namespace {
// Unlike PhysicsWorld::Get() this never creates a world: with no engine running it gives null, and
// the callers then skip their world call.
PhysicsWorld* ExistingWorld() {
    Engine* e = Engine::Current();
    return e ? e->FindModule<PhysicsWorld>() : nullptr;
}

// A number from code that the world cannot take (NaN, infinite) is refused
// with one line and leaves the body as it was: one bad value would
// otherwise spread through every body it touches at the next step.
bool Refused(const RigidBody& rb, bool finite, const char* what) {
    if (!finite) Log::Write("RigidBody of '" + rb.name() + "': " + what + " is not a finite number; ignored");
    return !finite;
}
}  // namespace

// The entry, the pending forces and the pending moves are left at their defaults, so a copy starts
// outside the world with nothing to apply. Velocities come through the getters because the
// source's fields may lag behind the world.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      kinematic_(o.kinematic_),
      constraints_(o.constraints_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      centerOfMass_(o.centerOfMass_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

RigidBody::~RigidBody() {
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) w->Unregister(*this);
}

void RigidBody::OnEnable() { PhysicsWorld::Get().Register(*this); }

void RigidBody::OnDisable() {
    if (!entry_) return;
    if (PhysicsWorld* w = ExistingWorld()) {
        // Pulled while the entry still exists; from here on the fields answer velocity() and hold
        // the values for the next enable.
        w->PullVelocities(*this, velocity_, angularVelocity_);
        w->Unregister(*this);
    }
}

void RigidBody::Changed() {
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) w->ApplyBodySettings(*this);
}

void RigidBody::SetMass(float kg) {
    // Written as a negation so that NaN, for which every comparison is false, is refused too;
    // Finite then stops infinity.
    if (!(kg > 0) || !Finite(kg)) {
        Log::Write("RigidBody of '" + name() + "': mass must be positive, kept at " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) {
            w->PullVelocities(*this, velocity_, angularVelocity_);
            w->Unregister(*this);
            w->Register(*this);  // rebuilt with the new mass properties at the next step
        }
}

void RigidBody::SetDrag(float d) {
    if (Refused(*this, Finite(d), "drag")) return;
    drag_ = std::max(d, 0.0f);
    Changed();
}

void RigidBody::SetAngularDrag(float d) {
    if (Refused(*this, Finite(d), "angular drag")) return;
    angularDrag_ = std::max(d, 0.0f);
    Changed();
}

void RigidBody::SetUseGravity(bool on) {
    useGravity_ = on;
    Changed();
}

void RigidBody::SetKinematic(bool on) {
    if (on == kinematic_) return;
    // Both are read before the flag and fields change. Switching to kinematic drops them to zero;
    // switching back carries over the velocities the body had as a kinematic one.
    glm::vec3 v = velocity(), w = angularVelocity();
    kinematic_ = on;
    velocity_ = on ? glm::vec3(0.0f) : v;
    angularVelocity_ = on ? glm::vec3(0.0f) : w;
    if (entry_)
        if (PhysicsWorld* world = ExistingWorld()) {
            world->Unregister(*this);
            world->Register(*this);
        }
}

void RigidBody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Changed();
}

void RigidBody::SetMaxAngularVelocity(float w) {
    // The spin the body has now is not touched here; SetAngularVelocity uses the new limit from
    // its next call.
    if (!Refused(*this, Finite(w), "max angular velocity")) maxAngularVelocity_ = std::max(w, 0.0f);
}

glm::vec3 RigidBody::velocity() const {
    // PullVelocities fills both vectors, so the one not asked for is pulled too and dropped.
    glm::vec3 v = velocity_, w = angularVelocity_;
    if (PhysicsWorld* world = entry_ ? ExistingWorld() : nullptr) world->PullVelocities(*this, v, w);
    return v;
}

glm::vec3 RigidBody::angularVelocity() const {
    glm::vec3 v = velocity_, w = angularVelocity_;
    if (PhysicsWorld* world = entry_ ? ExistingWorld() : nullptr) world->PullVelocities(*this, v, w);
    return w;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (Refused(*this, Finite(v), "velocity")) return;
    velocity_ = v;
    // Refreshed from the world first, so that the pair on the component is current when pushed and
    // an old spin does not go back in.
    angularVelocity_ = angularVelocity();
    if (PhysicsWorld* world = entry_ ? ExistingWorld() : nullptr) world->PushVelocities(*this);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (Refused(*this, Finite(w), "angular velocity")) return;
    velocity_ = velocity();
    angularVelocity_ = w;
    const float len = glm::length(angularVelocity_);
    // Shortens the vector but keeps its axis: with the limit at 7, a spin of (0, 14, 0) is scaled
    // by 0.5 to (0, 7, 0).
    if (len > maxAngularVelocity_ && len > 0) angularVelocity_ *= maxAngularVelocity_ / len;
    if (PhysicsWorld* world = entry_ ? ExistingWorld() : nullptr) world->PushVelocities(*this);
}

glm::vec3 RigidBody::centerOfMass() const { return centerOfMass_ ? *centerOfMass_ : computedCenterOfMass_; }

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
    if (Refused(*this, Finite(local), "centre of mass")) return;
    centerOfMass_ = local;
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) {
            w->PullVelocities(*this, velocity_, angularVelocity_);
            w->Unregister(*this);
            w->Register(*this);
        }
}

void RigidBody::ResetCenterOfMass() {
    centerOfMass_.reset();
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) {
            w->PullVelocities(*this, velocity_, angularVelocity_);
            w->Unregister(*this);
            w->Register(*this);
        }
}

// Scale is left out: at position (2, 0, 0), unrotated, a centre of (0, 1, 0) gives (2, 1, 0)
// whatever the object's scale.
glm::vec3 RigidBody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass(); }

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The sum too: two huge finite forces may add up to an infinite one.
    const glm::vec3 sum = force_[static_cast<int>(mode)] + force;
    // The mode is the array index, so each mode keeps its own sum: two impulses of (1, 0, 0) leave
    // (2, 0, 0) in force_[1]. A refused force leaves the earlier sum standing.
    if (!Refused(*this, Finite(sum), "force")) force_[static_cast<int>(mode)] = sum;
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    const glm::vec3 sum = torque_[static_cast<int>(mode)] + torque;
    if (!Refused(*this, Finite(sum), "torque")) torque_[static_cast<int>(mode)] = sum;
}

void RigidBody::MovePosition(const glm::vec3& p) {
    // Moves do not add up: a second call before the step replaces the first.
    if (!Refused(*this, Finite(p), "position")) movePosition_ = p;
}

void RigidBody::MoveRotation(const glm::quat& q) {
    // A zero quaternion has no direction to normalise to.
    if (!Refused(*this, Finite(q) && glm::length(q) > 0, "rotation")) moveRotation_ = glm::normalize(q);
}

// Reads the transform, so a pending MovePosition does not show here yet.
glm::vec3 RigidBody::position() const { return transform().position(); }
glm::quat RigidBody::rotation() const { return transform().rotation(); }

}  // namespace platform
