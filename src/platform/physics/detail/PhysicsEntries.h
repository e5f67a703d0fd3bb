#pragma once
// The physics world's private bookkeeping (never included outside physics/).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletIncludes.h"
#include "platform/physics/detail/Finite.h"

namespace platform {
class RigidBody;
}

namespace platform::detail {

enum class ObjectKind { Static, Trigger, RayTarget, Body };

struct BodyEntry;
struct ColliderEntry;

// The local values of a chain of transforms (an object and its parents) as
// last synced. The world follows a pose only when code changed one of
// these: comparing them is cheap and exact, unlike world poses recomputed
// through matrices, which differ in the last bit from step to step. A link
// whose transform was not written since (its stamp) is not compared at all:
// most colliders stand still, and all are checked at every step.
class PoseChain {
public:
    // Whether the transforms from t up to (not including) stop are as taken.
    bool Same(const Transform& t, const Transform* stop) const {
        std::size_t i = 0;
        for (const Transform* p = &t; p && p != stop; p = p->parent(), ++i) {
            if (i >= links_.size() || links_[i].t != p) return false;
            if (links_[i].stamp != p->stamp() && !links_[i].SameValues(*p)) return false;
        }
        return i == links_.size();
    }
    void Take(const Transform& t, const Transform* stop) {
        links_.clear();
        for (const Transform* p = &t; p && p != stop; p = p->parent()) links_.push_back(Link::Of(*p));
    }

private:
    struct Link {
        const Transform* t = nullptr;  // a new parent is a change too
        std::uint64_t stamp = 0;
        glm::vec3 pos{0.0f};
        glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        static Link Of(const Transform& t) {
            Link l{&t, t.stamp(), t.localPosition(), t.localRotation(), t.localScale()};
            // A value that is not a number never equals itself: such a link
            // is compared by value, so it keeps reading as changed.
            if (!Finite(l.pos) || !Finite(l.rot) || !Finite(l.scale)) l.stamp = 0;
            return l;
        }
        bool SameValues(const Transform& o) const {
            return pos == o.localPosition() && rot == o.localRotation() && scale == o.localScale();
        }
    };
    std::vector<Link> links_;
};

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
    // The owning scene object's transforms (up to the root) as last synced.
    PoseChain pose;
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
    // Pose relative to the body object's frame (compound children), and the
    // transforms between the collider's object and the body's as last synced.
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    PoseChain relPose;
};

struct BodyEntry {
    RigidBody* body = nullptr;
    std::unique_ptr<WorldObject> object;  // built lazily
    bool rebuild = true;
    glm::vec3 com{0.0f};          // centre of mass in use, object-local
    glm::vec3 preVelocity{0.0f};  // before the current substep
    bool awake = true;            // Bullet had it active when the step began
    bool touching = false;        // some contact point after the last substep
    // Kinematic glide during one fixed step.
    bool kinematicMove = false;
    btTransform kinFrom, kinTo;
};

}  // namespace platform::detail
