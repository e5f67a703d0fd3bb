#pragma once
// The inside of the physics world (never included outside physics/). Its
// parts, each in its own file:
//   PhysicsShapes.cpp    Bullet shapes of the colliders, a body's mass
//                        properties and its Bullet object
//   PhysicsSync.cpp      following the scene: which collider belongs to
//                        which body, poses moved by code, MovePosition
//   PhysicsContacts.cpp  contacts and triggers: read after every substep,
//                        delivered after the fixed step
//   PhysicsWorld.cpp     the module: the fixed step, forces, ray casts and
//                        the components' registration
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Finite.h"
#include "platform/physics/detail/PhysicsEntries.h"

namespace platform {

namespace detail {

// Collision filter groups.
// A ray target is seen by ray casts (and so pointer presses) and by nothing else.
constexpr int kStatic = 1, kBody = 2, kTrigger = 4, kRay = 8, kRayTarget = 16;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Speeds (m/s, rad/s) under which a body may fall asleep: low enough that
// a slowly rolling sphere rolls on.
constexpr float kSleepSpeed = 0.05f, kSleepSpin = 0.1f;

// Bullet's world without its speculative ("predictive") contacts. Bullet
// adds one for each swept body before the solver runs, with a bounciness of
// its own (0, since ours come through CombineMaterials) and a distance that
// the solver spends as speed: a fast sphere was slowed before it reached the
// wall and bounced off at 14.5 or 2.5 m/s instead of 20. Only the sweep's
// stop at the time of impact is kept; the real contact follows at the next
// step with the materials' bounce.
class SweptWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override {}
};

inline btRigidBody& BulletBody(const BodyEntry& be) { return *static_cast<btRigidBody*>(be.object->object.get()); }

// Two colliders that touch, in a stable order.
struct PairKey {
    const ColliderEntry* a;
    const ColliderEntry* b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
    }
};

// A contact or trigger entry seen during the step, delivered after it.
struct PendingEvent {
    bool trigger = false;
    bool aIsTrigger = false;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // normals point from b toward a
    glm::vec3 velA{0.0f}, velB{0.0f};
};

// Bullet's contact-added callback: friction and bounciness of two colliders are averaged.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1);

}  // namespace detail

struct PhysicsWorld::Impl {
    using BodyEntry = detail::BodyEntry;
    using ColliderEntry = detail::ColliderEntry;
    using WorldObject = detail::WorldObject;
    using ObjectKind = detail::ObjectKind;

    // A few dozen bodies touch at once: Bullet's default pools of 4096
    // manifolds and 4096 algorithms took 3.6 MB; past these smaller ones it
    // takes more from the heap.
    btDefaultCollisionConfiguration config{[] {
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = 256;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return pools;
    }()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::SweptWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    bool dirty = true;  // some collider or body joined, left or changed kind
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int lastSubsteps = 0;
    std::uint64_t tick = 0;  // substeps so far
    std::unordered_map<detail::PairKey, std::uint64_t, detail::PairHash> active;  // pair -> last tick seen
    std::vector<detail::PendingEvent> events;

    Impl();
    ~Impl();

    // ---- shapes and Bullet objects (PhysicsShapes.cpp) -------------------------
    // The collider's world pose and absolute scale.
    static void ColliderFrame(const Collider& c, const ColliderShape& desc, glm::vec3& pos, glm::quat& rot,
                              glm::vec3& scale);
    // Child pose in the body object's frame; false when the shape must be rebuilt.
    static bool ChildPose(const ColliderEntry& ce, const Transform& bodyT, glm::vec3& lp, glm::quat& lr,
                          glm::vec3& scale);
    void BuildShape(ColliderEntry& ce, const ColliderShape& desc, const glm::vec3& scale);
    // The static or trigger object of a collider without a body.
    // What a collider without a body of its own becomes.
    static ObjectKind OwnKind(const Collider& c) {
        return c.isTrigger() ? ObjectKind::Trigger : c.raysOnly() ? ObjectKind::RayTarget : ObjectKind::Static;
    }
    void MakeOwnObject(ColliderEntry& ce, ObjectKind kind);
    // A body's Bullet object from its colliders: shapes, mass properties, pose.
    void RebuildBody(BodyEntry& be);
    // The body's shapes and mass properties: its centre of mass, and the one
    // shape it collides with (none, its single collider's, or a compound),
    // with the diagonal of its inertia.
    btCollisionShape* BodyShape(BodyEntry& be, WorldObject& wo, btVector3& localInertia);
    // The Bullet body for that shape: flags, sleeping, continuous collision
    // and the body's pose.
    static std::unique_ptr<btRigidBody> MakeBulletBody(const BodyEntry& be, const WorldObject& wo,
                                                       btCollisionShape* shape, const btVector3& localInertia);
    // Gravity, damping and freeze flags of the component onto Bullet.
    void ApplySettings(BodyEntry& be);

    // ---- following the scene (PhysicsSync.cpp) ----------------------------------
    void AddObject(WorldObject& wo);
    void RemoveObject(WorldObject* wo);
    void RemoveOwn(ColliderEntry& ce);
    BodyEntry* FindBody(const Collider& c);
    // Takes a body out of Bullet, keeping its velocities on the component.
    void TearDownBody(BodyEntry& be);
    void Detach(ColliderEntry& ce);
    void EnsureStructure();
    void SyncOwn(ColliderEntry& ce);
    void SyncBody(BodyEntry& be, bool applyMoves);
    // Wakes the sleeping bodies that o touches or overlaps (o moved, changed or leaves).
    void WakeBodiesNear(const btCollisionObject& o);
    // Structure and poses up to date; applyMoves also takes MovePosition/MoveRotation.
    void Sync(bool applyMoves);

    // ---- stepping (PhysicsWorld.cpp) ---------------------------------------------
    void Step(float dt);
    void ApplyForces(BodyEntry& be, float dt);
    int Substeps(float dt) const;
    // Whether the body's sweep over dt may cross that of another moving body.
    bool MeetsAMovingBody(const BodyEntry& be, float dt) const;
    void ExactFlight(BodyEntry& be, float dt);
    void WriteBack();

    // ---- contacts (PhysicsContacts.cpp) ----------------------------------------
    void CollectContacts();
    void Deliver();
    void PurgePairs(const ColliderEntry* ce);
};

}  // namespace platform
