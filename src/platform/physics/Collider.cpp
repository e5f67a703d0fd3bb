/*
 * Ties a collider's settings to the physics world and computes its world-space box. Enabling
 * registers it and disabling or destruction unregisters it; entry_ is non-null only in between.
 * Changes to the trigger and rays-only flags mark a registered collider's world dirty, while a new
 * centre is just stored and read through shape().
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsEntries.h"

namespace platform {

namespace {
// Null without a running engine or a world, in which case callers skip their work; this lets
// colliders be destroyed after either is gone.
PhysicsWorld* ExistingWorld() {
    Engine* e = Engine::Current();
    return e ? e->FindModule<PhysicsWorld>() : nullptr;
}
}  // namespace

// entry_ stays null here: with the source's pointer, destroying the copy would unregister a
// collider that never joined.
Collider::Collider(const Collider& other)
    : Component(other),
      center_(other.center_),
      trigger_(other.trigger_),
      raysOnly_(other.raysOnly_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() {
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) w->Unregister(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = ExistingWorld()) w->Unregister(*this);
}

void Collider::SetCenter(const glm::vec3& c) { center_ = c; }

ColliderShape Collider::shape() const {
    ColliderShape s = Geometry();
    s.center = center_;
    return s;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) w->MarkDirty();
}

void Collider::SetRaysOnly(bool raysOnly) {
    if (raysOnly == raysOnly_) return;
    raysOnly_ = raysOnly;
    if (entry_)
        if (PhysicsWorld* w = ExistingWorld()) w->MarkDirty();
}

// Friction has no upper limit, but infinity and NaN become 0, as they would spoil the average
// taken for a contact.
void Collider::SetFriction(float f) { friction_ = std::isfinite(f) ? std::max(0.0f, f) : 0.0f; }
void Collider::SetBounciness(float b) { bounciness_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f; }

RigidBody* Collider::attachedRigidbody() const {
    if (raysOnly_) return nullptr;
    if (entry_ && entry_->body) return entry_->body->body;
    // With no body recorded in the entry, the search starts at the collider's own object and
    // climbs; disabled bodies are passed over, so an enabled one higher up is found.
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        for (RigidBody* rb : o->GetComponents<RigidBody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderShape s = shape();
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const glm::vec3 c = t.TransformPoint(s.center);
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    // Absolute rotation columns turn half extents into those of the enclosing world box: (1, 0.5,
    // 0.5) turned 90 degrees about z gives (0.5, 1, 0.5).
    const glm::mat3 ar(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float rad = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
            return Bounds(c, glm::vec3(2.0f * rad));
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, scale[i]);
            const float rad = std::abs(s.radius) * across;
            const float half = std::max(std::abs(s.height) * scale[axis] * 0.5f, rad);
            // Centre of an end cap relative to c: radius 0.5 and height 2 give 0.5 along the axis,
            // and adding the radius makes the half extent 1.
            const glm::vec3 tip = r[axis] * (half - rad);  // column axis of the rotation
            return Bounds(c, 2.0f * (glm::abs(tip) + glm::vec3(rad)));
        }
        case ColliderShape::Kind::Box:
        default: {
            const glm::vec3 he = glm::abs(s.size) * scale * 0.5f;
            return Bounds(c, 2.0f * (ar * he));
        }
    }
}

}  // namespace platform
