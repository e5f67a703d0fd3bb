#pragma once
// The physics world's private bookkeeping (never included outside physics/).
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletIncludes.h"

namespace platform {
class RigidBody;
}

namespace platform::detail {

enum class ObjectKind { Static, Trigger, RayTarget, Body };

struct BodyEntry;
struct ColliderEntry;

// One Bullet collision object: a static collider, a trigger, a ray target, or a body with
// the compound of its colliders.
struct WorldObject {
    ObjectKind kind = ObjectKind::Static;
    ColliderEntry* single = nullptr;       // Static, Trigger, RayTarget
    BodyEntry* body = nullptr;             // Body
    std::vector<ColliderEntry*> children;  // Body: compound child i
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Body
    bool inWorld = false;
    // World pose of the owning scene object as last synced.
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool badPoseLogged = false;

    ColliderEntry* ColliderAt(int index) const {
        if (kind != ObjectKind::Body) return single;
        if (children.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(children.size())) return children.front();
        return children[static_cast<std::size_t>(index)];
    }
};

struct ColliderEntry {
    Collider* collider = nullptr;
    BodyEntry* body = nullptr;            // compound owner (non-triggers)
    std::unique_ptr<WorldObject> own;     // static or trigger object
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape builtShape;
    glm::vec3 builtScale{0.0f};
    bool hasShape = false;
    float minHalfExtent = 0.5f;  // smallest half size, world units
    float volume = 1.0f;
    // Pose relative to the body object's frame (compound children).
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyEntry {
    RigidBody* body = nullptr;
    std::unique_ptr<WorldObject> object;  // built lazily
    bool rebuild = true;
    glm::vec3 com{0.0f};          // centre of mass in use, object-local
    glm::vec3 preVelocity{0.0f};  // before the current substep
    // Kinematic glide during one fixed step.
    bool kinematicMove = false;
    btTransform kinFrom, kinTo;
};

}  // namespace platform::detail
