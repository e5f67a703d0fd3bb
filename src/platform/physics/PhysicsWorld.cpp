#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PointerEvents.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsEntries.h"

namespace platform {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ObjectKind;
using detail::WorldObject;

namespace {

// Collision filter groups.
// A ray target is seen by ray casts (and so pointer presses) and by nothing else.
constexpr int kStatic = 1, kBody = 2, kTrigger = 4, kRay = 8, kRayTarget = 16;

// A pair counts as touching when Bullet's solver pushed on it or the shapes
// are within this distance; it stops touching only once Bullet has dropped
// every point of the pair (beyond its 2 cm breaking distance), so a resting
// contact does not flicker into new "begin" events.
constexpr float kTouchDistance = 0.001f;
// Rays of "unlimited" length: 10 km keeps Bullet's hit fraction precise to a millimetre.
constexpr float kMaxRayLength = 10000.0f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

bool Finite(const glm::vec3& p, const glm::quat& q) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.w) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z);
}

// A pose that cannot be given to Bullet (NaN or infinite, set by code): the
// object keeps its last good pose in the world. Logged once per object.
bool UsablePose(const glm::vec3& p, const glm::quat& q, const Component& c, bool& logged) {
    if (Finite(p, q)) {
        logged = false;
        return true;
    }
    if (!logged) Log::Write("physics: '" + c.name() + "' has a position or rotation that is not a number; ignored");
    logged = true;
    return false;
}

// The Bullet shape of a collider at the given world scale.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const glm::vec3& scaleIn, float& minHalf,
                                            float& volume) {
    constexpr float kMin = 1e-4f;
    const bool finite = std::isfinite(scaleIn.x) && std::isfinite(scaleIn.y) && std::isfinite(scaleIn.z);
    const glm::vec3 scale = finite ? scaleIn : glm::vec3(1.0f);
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMin);
            minHalf = r;
            volume = 4.0f / 3.0f * glm::pi<float>() * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, scale[i]);
            const float r = std::max(std::abs(s.radius) * across, kMin);
            const float h = std::max(std::abs(s.height) * scale[axis], 2.0f * r);
            const float cyl = h - 2.0f * r;
            minHalf = r;
            volume = glm::pi<float>() * r * r * cyl + 4.0f / 3.0f * glm::pi<float>() * r * r * r;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ColliderShape::Kind::Box:
        default: {
            const glm::vec3 he = glm::max(glm::abs(s.size) * scale * 0.5f, glm::vec3(kMin));
            minHalf = std::min({he.x, he.y, he.z});
            volume = 8.0f * he.x * he.y * he.z;
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Bullet keeps the margin inside the box; a thin box needs a thin margin.
            box->setMargin(std::min(0.04f, 0.25f * minHalf));
            return box;
        }
    }
}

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

struct PendingEvent {
    bool trigger = false;
    bool aIsTrigger = false;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // normals point from b toward a
    glm::vec3 velA{0.0f}, velB{0.0f};
};

// Friction and bounciness of two colliders are averaged.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const auto* o0 = static_cast<const WorldObject*>(w0->getCollisionObject()->getUserPointer());
    const auto* o1 = static_cast<const WorldObject*>(w1->getCollisionObject()->getUserPointer());
    const ColliderEntry* a = o0 ? o0->ColliderAt(index0) : nullptr;
    const ColliderEntry* b = o1 ? o1->ColliderAt(index1) : nullptr;
    if (a && b) {
        cp.m_combinedFriction = 0.5f * (a->collider->friction() + b->collider->friction());
        cp.m_combinedRestitution = 0.5f * (a->collider->bounciness() + b->collider->bounciness());
    }
    return true;
}

template <typename Fn>
void DeliverTo(SceneObject* o, Fn&& fn) {
    if (o) o->SendToComponents(fn);
}

// The object that receives a collider's events: its body's object, or its own.
SceneObject* EventObject(Collider& c) {
    if (RigidBody* rb = c.attachedRigidbody()) return &rb->sceneObject();
    return &c.sceneObject();
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    bool dirty = true;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int lastSubsteps = 0;
    std::uint64_t tick = 0;
    std::unordered_map<PairKey, std::uint64_t, PairHash> active;
    std::vector<PendingEvent> events;

    Impl() {
        world.setGravity(ToBt(gravity));
        world.setForceUpdateAllAabbs(false);
        btContactSolverInfo& info = world.getSolverInfo();
        // Push overlapping shapes apart without giving them speed: a dead
        // ball that dug into a wall must not pop back out of it.
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = 0;
        // Impacts slower than this do not bounce (no endless micro-bounces).
        info.m_restitutionVelocityThreshold = 2.0f;
    }

    ~Impl() {
        for (auto& ce : colliders) RemoveOwn(*ce);
        for (auto& be : bodies) RemoveObject(be->object.get());
    }

    // ---- structure -------------------------------------------------------------

    void AddObject(WorldObject& wo) {
        if (wo.inWorld) return;
        int group = kStatic, mask = kBody | kRay;
        if (wo.kind == ObjectKind::Trigger) {
            group = kTrigger;
            mask = kBody;
        } else if (wo.kind == ObjectKind::RayTarget) {
            group = kRayTarget;
            mask = kRay;
        } else if (wo.kind == ObjectKind::Body) {
            const bool kin = wo.body->body->isKinematic();
            group = kBody;
            mask = wo.children.empty() ? 0 : (kin ? (kBody | kTrigger | kRay) : (kStatic | kBody | kTrigger | kRay));
        }
        if (wo.kind == ObjectKind::Body)
            world.addRigidBody(static_cast<btRigidBody*>(wo.object.get()), group, mask);
        else
            world.addCollisionObject(wo.object.get(), group, mask);
        wo.inWorld = true;
    }

    void RemoveObject(WorldObject* wo) {
        if (!wo || !wo->inWorld) return;
        if (wo->kind == ObjectKind::Body) world.removeRigidBody(static_cast<btRigidBody*>(wo->object.get()));
        else world.removeCollisionObject(wo->object.get());
        wo->inWorld = false;
    }

    void RemoveOwn(ColliderEntry& ce) {
        if (!ce.own) return;
        RemoveObject(ce.own.get());
        ce.own.reset();
    }

    static void ColliderFrame(const Collider& c, const ColliderShape& desc, glm::vec3& pos, glm::quat& rot,
                              glm::vec3& scale) {
        const Transform& t = c.transform();
        if (!t.parent()) {  // the common case, without matrices
            rot = t.localRotation();
            scale = glm::abs(t.localScale());
            pos = t.localPosition() + rot * (t.localScale() * desc.center);
            return;
        }
        pos = t.TransformPoint(desc.center);
        rot = t.rotation();
        scale = AbsScale(t);
    }

    void BuildShape(ColliderEntry& ce, const ColliderShape& desc, const glm::vec3& scale) {
        ce.shape = MakeShape(desc, scale, ce.minHalfExtent, ce.volume);
        ce.builtShape = desc;
        ce.builtScale = scale;
        ce.hasShape = true;
    }

    static ObjectKind OwnKind(const Collider& c) {
        return c.isTrigger() ? ObjectKind::Trigger : c.raysOnly() ? ObjectKind::RayTarget : ObjectKind::Static;
    }

    void MakeOwnObject(ColliderEntry& ce, ObjectKind kind) {
        const bool trigger = kind == ObjectKind::Trigger;
        glm::vec3 pos, scale;
        glm::quat rot;
        const ColliderShape desc = ce.collider->shape();
        ColliderFrame(*ce.collider, desc, pos, rot, scale);
        BuildShape(ce, desc, scale);
        auto wo = std::make_unique<WorldObject>();
        wo->kind = kind;
        wo->single = &ce;
        wo->object = std::make_unique<btCollisionObject>();
        wo->object->setCollisionShape(ce.shape.get());
        wo->object->setWorldTransform(MakeTransform(pos, rot));
        wo->object->setUserPointer(wo.get());
        if (trigger) {
            wo->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            wo->object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            wo->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            wo->object->setActivationState(ISLAND_SLEEPING);
        }
        wo->lastPos = pos;
        wo->lastRot = rot;
        ce.own = std::move(wo);
        AddObject(*ce.own);
    }

    BodyEntry* FindBody(const Collider& c) {
        for (const SceneObject* o = &c.sceneObject(); o; o = o->parent())
            for (RigidBody* rb : o->GetComponents<RigidBody>())
                if (rb->entry_) return rb->entry_;
        return nullptr;
    }

    // Takes a body out of Bullet, keeping its velocities on the component.
    void TearDownBody(BodyEntry& be) {
        if (!be.object) return;
        if (be.object->object) {
            auto* rb = static_cast<btRigidBody*>(be.object->object.get());
            if (be.object->inWorld && !be.body->isKinematic()) {
                be.body->velocity_ = ToGlm(rb->getLinearVelocity());
                be.body->angularVelocity_ = ToGlm(rb->getAngularVelocity());
            }
        }
        RemoveObject(be.object.get());
        be.object.reset();
        be.rebuild = true;
    }

    void Detach(ColliderEntry& ce) {
        if (ce.body) {
            TearDownBody(*ce.body);
            ce.body = nullptr;
        }
        RemoveOwn(ce);
    }

    void EnsureStructure() {
        if (!dirty) return;
        dirty = false;
        for (auto& up : colliders) {
            ColliderEntry& ce = *up;
            const ObjectKind kind = OwnKind(*ce.collider);
            BodyEntry* want = kind != ObjectKind::Static ? nullptr : FindBody(*ce.collider);
            const bool placed = want ? (ce.body == want && !ce.own) : (!ce.body && ce.own && ce.own->kind == kind);
            if (placed) continue;
            Detach(ce);
            if (want) {
                ce.body = want;
                TearDownBody(*want);
            } else {
                MakeOwnObject(ce, kind);
            }
        }
        for (auto& be : bodies)
            if (be->rebuild || !be->object) RebuildBody(*be);
    }

    // Child pose in the body object's frame; false when the shape must be rebuilt.
    static bool ChildPose(const ColliderEntry& ce, const Transform& bodyT, glm::vec3& lp, glm::quat& lr,
                          glm::vec3& scale) {
        glm::vec3 pos;
        glm::quat rot;
        const ColliderShape desc = ce.collider->shape();
        ColliderFrame(*ce.collider, desc, pos, rot, scale);
        const glm::quat inv = glm::inverse(bodyT.rotation());
        lp = inv * (pos - bodyT.position());
        lr = glm::normalize(inv * rot);
        return ce.hasShape && ce.builtScale == scale && ce.builtShape == desc;
    }

    static bool IsDirect(const ColliderEntry& ce, const glm::vec3& com) {
        return glm::length(ce.localPos - com) < 1e-6f && std::abs(std::abs(ce.localRot.w) - 1.0f) < 1e-6f;
    }

    void RebuildBody(BodyEntry& be) {
        TearDownBody(be);
        RigidBody& rb = *be.body;
        const Transform& t = rb.transform();
        auto wo = std::make_unique<WorldObject>();
        wo->kind = ObjectKind::Body;
        wo->body = &be;
        for (auto& ce : colliders)
            if (ce->body == &be) wo->children.push_back(ce.get());

        // Shapes, poses and mass properties.
        const float mass = rb.mass_;
        float totalVolume = 0;
        for (ColliderEntry* ce : wo->children) {
            glm::vec3 scale;
            if (!ChildPose(*ce, t, ce->localPos, ce->localRot, scale)) BuildShape(*ce, ce->collider->shape(), scale);
            totalVolume += ce->volume;
        }
        glm::vec3 autoCom(0.0f);
        for (ColliderEntry* ce : wo->children)
            autoCom += ce->localPos * (totalVolume > 0 ? ce->volume / totalVolume : 1.0f / wo->children.size());
        rb.computedCenterOfMass_ = autoCom;
        be.com = rb.centerOfMass_ ? *rb.centerOfMass_ : autoCom;

        glm::mat3 inertia(0.0f);
        for (ColliderEntry* ce : wo->children) {
            const float mi = mass * (totalVolume > 0 ? ce->volume / totalVolume : 1.0f / wo->children.size());
            btVector3 li;
            ce->shape->calculateLocalInertia(mi, li);
            const glm::mat3 r = glm::mat3_cast(ce->localRot);
            glm::mat3 ic = r * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
                           glm::transpose(r);
            const glm::vec3 d = ce->localPos - be.com;
            ic += mi * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
            inertia += ic;
        }
        btVector3 localInertia(inertia[0][0], inertia[1][1], inertia[2][2]);
        btCollisionShape* shape = nullptr;
        if (wo->children.empty()) {
            wo->empty = std::make_unique<btEmptyShape>();
            shape = wo->empty.get();
            localInertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        } else if (wo->children.size() == 1 && IsDirect(*wo->children[0], be.com)) {
            // One collider centred on the centre of mass: its own shape. (A
            // compound tests its children's exact boxes, so a body resting
            // on the ground would keep losing and finding the contact.)
            shape = wo->children[0]->shape.get();
        } else {
            wo->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(wo->children.size()));
            for (ColliderEntry* ce : wo->children)
                wo->compound->addChildShape(MakeTransform(ce->localPos - be.com, ce->localRot), ce->shape.get());
            shape = wo->compound.get();
        }
        const bool kin = rb.kinematic_;
        btRigidBody::btRigidBodyConstructionInfo info(kin ? 0.0f : mass, nullptr, shape,
                                                      kin ? btVector3(0, 0, 0) : localInertia);
        info.m_linearDamping = std::clamp(1.0f - std::exp(-rb.drag_), 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(1.0f - std::exp(-rb.angularDrag_), 0.0f, 1.0f);
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserPointer(wo.get());
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        const btTransform bt = MakeTransform(pos + rot * be.com, rot);
        body->setWorldTransform(bt);
        body->setInterpolationWorldTransform(bt);
        wo->lastPos = pos;
        wo->lastRot = rot;
        wo->object = std::move(body);
        be.object = std::move(wo);
        be.rebuild = false;
        be.kinematicMove = false;
        ApplySettings(be);
        auto* b = static_cast<btRigidBody*>(be.object->object.get());
        if (!kin) {
            b->setLinearVelocity(ToBt(rb.velocity_));
            b->setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        AddObject(*be.object);
    }

    void ApplySettings(BodyEntry& be) {
        if (!be.object) return;
        RigidBody& rb = *be.body;
        auto* b = static_cast<btRigidBody*>(be.object->object.get());
        b->setGravity(rb.useGravity_ && !rb.kinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
        b->setDamping(std::clamp(1.0f - std::exp(-rb.drag_), 0.0f, 1.0f),
                      std::clamp(1.0f - std::exp(-rb.angularDrag_), 0.0f, 1.0f));
        using C = RigidbodyConstraints;
        const auto c = rb.constraints_;
        b->setLinearFactor(btVector3(HasFlag(c, C::FreezePositionX) ? 0.f : 1.f, HasFlag(c, C::FreezePositionY) ? 0.f : 1.f,
                                     HasFlag(c, C::FreezePositionZ) ? 0.f : 1.f));
        b->setAngularFactor(btVector3(HasFlag(c, C::FreezeRotationX) ? 0.f : 1.f,
                                      HasFlag(c, C::FreezeRotationY) ? 0.f : 1.f,
                                      HasFlag(c, C::FreezeRotationZ) ? 0.f : 1.f));
    }

    // ---- following the scene ----------------------------------------------------------

    void SyncOwn(ColliderEntry& ce) {
        WorldObject& wo = *ce.own;
        glm::vec3 pos, scale;
        glm::quat rot;
        const ColliderShape desc = ce.collider->shape();
        ColliderFrame(*ce.collider, desc, pos, rot, scale);
        if (!UsablePose(pos + scale, rot, *ce.collider, wo.badPoseLogged)) return;
        if (!ce.hasShape || desc != ce.builtShape || scale != ce.builtScale) {
            RemoveObject(&wo);
            BuildShape(ce, desc, scale);
            wo.object->setCollisionShape(ce.shape.get());
            wo.object->setWorldTransform(MakeTransform(pos, rot));
            wo.lastPos = pos;
            wo.lastRot = rot;
            AddObject(wo);
            return;
        }
        if (pos != wo.lastPos || rot != wo.lastRot) {
            wo.object->setWorldTransform(MakeTransform(pos, rot));
            world.updateSingleAabb(wo.object.get());
            wo.lastPos = pos;
            wo.lastRot = rot;
        }
    }

    void SyncBody(BodyEntry& be, bool applyMoves, bool rebuilt = false) {
        if (be.rebuild || !be.object) {
            RebuildBody(be);
            rebuilt = true;
        }
        RigidBody& rb = *be.body;
        const Transform& t = rb.transform();
        WorldObject& wo = *be.object;
        auto* b = static_cast<btRigidBody*>(wo.object.get());
        if (!UsablePose(t.position() + t.lossyScale(), t.rotation(), rb, wo.badPoseLogged)) return;

        // Colliders moved or resized by code relative to the body.
        bool childMoved = false;
        for (std::size_t i = 0; i < wo.children.size(); ++i) {
            ColliderEntry& ce = *wo.children[i];
            glm::vec3 lp, scale;
            glm::quat lr;
            if (!ChildPose(ce, t, lp, lr, scale) && !rebuilt) {
                // Resized or rescaled: new shapes and mass properties.
                RebuildBody(be);
                SyncBody(be, applyMoves, true);
                return;
            }
            if (lp != ce.localPos || lr != ce.localRot) {
                if (!wo.compound) {
                    // A lone collider moved off the centre of mass: new mass properties.
                    if (!rebuilt) {
                        RebuildBody(be);
                        SyncBody(be, applyMoves, true);
                        return;
                    }
                    continue;
                }
                ce.localPos = lp;
                ce.localRot = lr;
                wo.compound->updateChildTransform(static_cast<int>(i), MakeTransform(lp - be.com, lr), false);
                childMoved = true;
            }
        }
        if (childMoved) wo.compound->recalculateLocalAabb();

        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        const bool moved = pos != wo.lastPos || rot != wo.lastRot;
        wo.lastPos = pos;
        wo.lastRot = rot;
        // A move asked by code wins over the transform; either part may be missing.
        glm::vec3 targetPos = pos;
        glm::quat targetRot = rot;
        bool glide = false;
        if (applyMoves) {
            if (rb.movePosition_) {
                targetPos = *rb.movePosition_;
                glide = true;
            }
            if (rb.moveRotation_) {
                targetRot = glm::normalize(*rb.moveRotation_);
                glide = true;
            }
            rb.movePosition_.reset();
            rb.moveRotation_.reset();
        }
        const btTransform target = MakeTransform(targetPos + targetRot * be.com, targetRot);
        if (rb.kinematic_ && glide) {
            be.kinematicMove = true;
            be.kinFrom = b->getWorldTransform();
            be.kinTo = target;
        } else if (moved || glide || childMoved) {
            if (moved || glide) {
                b->setWorldTransform(target);
                b->setInterpolationWorldTransform(target);
                b->updateInertiaTensor();
            }
            world.updateSingleAabb(b);
        }
    }

    void Sync(bool applyMoves) {
        EnsureStructure();
        for (auto& ce : colliders)
            if (ce->own) SyncOwn(*ce);
        for (auto& be : bodies) SyncBody(*be, applyMoves);
    }

    // ---- stepping ------------------------------------------------------------------------

    static void ClampSpin(btRigidBody& b, float maxW) {
        const btVector3 w = b.getAngularVelocity();
        const float len = w.length();
        if (len > maxW && len > 0) b.setAngularVelocity(w * (maxW / len));
    }

    void ApplyForces(BodyEntry& be, float dt) {
        RigidBody& rb = *be.body;
        auto clear = [&rb] {
            for (auto& f : rb.force_) f = glm::vec3(0.0f);
            for (auto& f : rb.torque_) f = glm::vec3(0.0f);
        };
        if (rb.kinematic_ || !be.object) {
            clear();
            return;
        }
        auto* b = static_cast<btRigidBody*>(be.object->object.get());
        const int F = static_cast<int>(ForceMode::Force), I = static_cast<int>(ForceMode::Impulse),
                  V = static_cast<int>(ForceMode::VelocityChange), A = static_cast<int>(ForceMode::Acceleration);
        const glm::vec3 dv = (rb.force_[F] * dt + rb.force_[I]) / rb.mass_ + rb.force_[V] + rb.force_[A] * dt;
        const glm::vec3 impulseT = rb.torque_[F] * dt + rb.torque_[I];
        const glm::vec3 directW = rb.torque_[V] + rb.torque_[A] * dt;
        if (dv != glm::vec3(0.0f)) b->setLinearVelocity(b->getLinearVelocity() + ToBt(dv) * b->getLinearFactor());
        if (impulseT != glm::vec3(0.0f) || directW != glm::vec3(0.0f)) {
            const btVector3 dw = b->getInvInertiaTensorWorld() * ToBt(impulseT) + ToBt(directW);
            b->setAngularVelocity(b->getAngularVelocity() + dw * b->getAngularFactor());
            ClampSpin(*b, rb.maxAngularVelocity_);
        }
        clear();
    }

    int Substeps(float dt) const {
        int n = PhysicsWorld::kMinSubsteps;
        for (const auto& be : bodies) {
            if (!be->object || be->body->kinematic_ || be->object->children.empty()) continue;
            float minHalf = 1e9f;
            for (const ColliderEntry* ce : be->object->children) minHalf = std::min(minHalf, ce->minHalfExtent);
            const auto* b = static_cast<const btRigidBody*>(be->object->object.get());
            // Move at most 0.8 of the smallest half size per substep: the shape
            // cannot pass a wall's mid-plane between two contact checks.
            const float travel = b->getLinearVelocity().length() * dt;
            const int need = static_cast<int>(std::ceil(travel / (0.8f * minHalf)));
            n = std::max(n, std::min(need, PhysicsWorld::kMaxSubsteps));
        }
        return n;
    }

    glm::vec3 PreVelocity(const WorldObject* wo) const {
        return wo->kind == ObjectKind::Body ? wo->body->preVelocity : glm::vec3(0.0f);
    }

    void CollectContacts() {
        ++tick;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int np = m->getNumContacts();
            if (np == 0) continue;
            const auto* A = static_cast<const WorldObject*>(m->getBody0()->getUserPointer());
            const auto* B = static_cast<const WorldObject*>(m->getBody1()->getUserPointer());
            if (!A || !B) continue;
            const bool trigger = A->kind == ObjectKind::Trigger || B->kind == ObjectKind::Trigger;
            if (A->kind == ObjectKind::Trigger && B->kind == ObjectKind::Trigger) continue;
            for (int j = 0; j < np; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderEntry* ca = A->ColliderAt(pt.m_index0);
                ColliderEntry* cb = B->ColliderAt(pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                const PairKey key = ca < cb ? PairKey{ca, cb} : PairKey{cb, ca};
                auto it = active.find(key);
                if (it != active.end()) {
                    it->second = tick;
                    continue;
                }
                const bool touching = trigger ? pt.getDistance() <= 0
                                              : (pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0);
                if (!touching) continue;
                active.emplace(key, tick);
                PendingEvent ev;
                ev.trigger = trigger;
                ev.aIsTrigger = A->kind == ObjectKind::Trigger;
                ev.a = ca->collider;
                ev.b = cb->collider;
                ev.velA = PreVelocity(A);
                ev.velB = PreVelocity(B);
                for (int k = 0; k < np; ++k) {
                    const btManifoldPoint& q = m->getContactPoint(k);
                    if (A->ColliderAt(q.m_index0) != ca || B->ColliderAt(q.m_index1) != cb) continue;
                    ContactPoint cp;
                    cp.point = ToGlm((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f);
                    cp.normal = ToGlm(q.m_normalWorldOnB);  // from B toward A
                    cp.separation = q.getDistance();
                    cp.thisCollider = ca->collider;
                    cp.otherCollider = cb->collider;
                    ev.points.push_back(cp);
                }
                events.push_back(std::move(ev));
            }
        }
        // A pair ends once Bullet has shown no point of it for a whole
        // fixed step's worth of substeps (a resting compound can lose its
        // points for a substep when its exact child box stops overlapping).
        for (auto it = active.begin(); it != active.end();)
            if (tick - it->second >= static_cast<std::uint64_t>(PhysicsWorld::kMinSubsteps)) it = active.erase(it);
            else ++it;
    }

    void Step(float dt) {
        Sync(true);
        for (auto& be : bodies) ApplyForces(*be, dt);
        const int n = Substeps(dt);
        lastSubsteps = n;
        const float sub = dt / static_cast<float>(n);
        for (int k = 0; k < n; ++k) {
            for (auto& be : bodies) {
                if (!be->object) continue;
                auto* b = static_cast<btRigidBody*>(be->object->object.get());
                be->preVelocity = ToGlm(b->getLinearVelocity());
                if (be->kinematicMove) {
                    const float f = static_cast<float>(k + 1) / static_cast<float>(n);
                    btTransform tr;
                    tr.setOrigin(be->kinFrom.getOrigin().lerp(be->kinTo.getOrigin(), f));
                    tr.setRotation(be->kinFrom.getRotation().slerp(be->kinTo.getRotation(), f));
                    b->setWorldTransform(tr);
                }
            }
            world.stepSimulation(sub, 0, sub);
            for (auto& be : bodies)
                if (be->object && !be->body->kinematic_)
                    ClampSpin(*static_cast<btRigidBody*>(be->object->object.get()), be->body->maxAngularVelocity_);
            CollectContacts();
        }
        WriteBack();
    }

    void WriteBack() {
        for (auto& be : bodies) {
            if (!be->object) continue;
            RigidBody& rb = *be->body;
            auto* b = static_cast<btRigidBody*>(be->object->object.get());
            Transform& t = rb.transform();
            if (rb.kinematic_) {
                if (!be->kinematicMove) continue;
                be->kinematicMove = false;
                b->setWorldTransform(be->kinTo);
            } else {
                rb.velocity_ = ToGlm(b->getLinearVelocity());
                rb.angularVelocity_ = ToGlm(b->getAngularVelocity());
            }
            const btTransform& bt = b->getWorldTransform();
            const glm::quat rot = ToGlm(bt.getRotation());
            t.SetRotation(rot);
            t.SetPosition(ToGlm(bt.getOrigin()) - rot * be->com);
            be->object->lastPos = t.position();
            be->object->lastRot = t.rotation();
        }
    }

    void Deliver() {
        std::vector<PendingEvent> list = std::move(events);
        events.clear();
        for (PendingEvent& ev : list) {
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (!a || !b) continue;
            if (ev.trigger) {
                Collider* trig = ev.aIsTrigger ? a : b;
                Collider* other = ev.aIsTrigger ? b : a;
                SceneObject* own = &trig->sceneObject();
                DeliverTo(own, [&](Component& c) { c.OnTriggerEnter(*other); });
                SceneObject* trigBody = EventObject(*trig);
                if (trigBody != own) DeliverTo(trigBody, [&](Component& c) { c.OnTriggerEnter(*other); });
                DeliverTo(EventObject(*other), [&](Component& c) { c.OnTriggerEnter(*trig); });
                continue;
            }
            Collision toA;
            toA.gameObject = EventObject(*b);
            toA.collider = b;
            toA.rigidbody = b->attachedRigidbody();
            toA.contacts = ev.points;
            toA.relativeVelocity = ev.velB - ev.velA;
            Collision toB;
            toB.gameObject = EventObject(*a);
            toB.collider = a;
            toB.rigidbody = a->attachedRigidbody();
            toB.contacts = ev.points;
            for (ContactPoint& cp : toB.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            toB.relativeVelocity = ev.velA - ev.velB;
            DeliverTo(toB.gameObject, [&](Component& c) { c.OnCollisionEnter(toA); });
            DeliverTo(toA.gameObject, [&](Component& c) { c.OnCollisionEnter(toB); });
        }
    }

    void PurgePairs(const ColliderEntry* ce) {
        for (auto it = active.begin(); it != active.end();)
            if (it->first.a == ce || it->first.b == ce) it = active.erase(it);
            else ++it;
    }
};

// ---- the module ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    gContactAddedCallback = &CombineMaterials;
    // Pointer presses on colliders come with the first collider.
    if (Engine* e = Engine::Current()) e->GetModule<PointerEvents>();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& ce : impl_->colliders) ce->collider->entry_ = nullptr;
    for (auto& be : impl_->bodies) be->body->entry_ = nullptr;
    impl_.reset();
    if (gContactAddedCallback == &CombineMaterials) gContactAddedCallback = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current()->GetModule<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
    impl_->Deliver();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Impl& im = *impl_;
    const float dirLen = glm::length(ray.direction);
    if (!(dirLen > 0) || !std::isfinite(dirLen) || !(maxDistance > 0)) return false;
    im.Sync(false);
    const glm::vec3 dir = ray.direction / dirLen;
    const float len = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * len);

    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to);
    cb.m_collisionFilterGroup = kRay;
    cb.m_collisionFilterMask = kStatic | kBody | kRayTarget;
    im.world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.m_collisionObject) return false;
    const auto* wo = static_cast<const WorldObject*>(cb.m_collisionObject->getUserPointer());
    const ColliderEntry* ce = wo ? wo->ColliderAt(cb.child) : nullptr;
    if (!ce) return false;
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.collider = ce->collider;
    return true;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& be : impl_->bodies) impl_->ApplySettings(*be);
}

int PhysicsWorld::lastSubsteps() const { return impl_->lastSubsteps; }

std::size_t PhysicsWorld::ObjectCount() const {
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

void PhysicsWorld::Register(Collider& c) {
    if (c.entry_) return;
    auto ce = std::make_unique<ColliderEntry>();
    ce->collider = &c;
    c.entry_ = ce.get();
    impl_->colliders.push_back(std::move(ce));
    impl_->dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderEntry* ce = c.entry_;
    if (!ce) return;
    impl_->Detach(*ce);
    impl_->PurgePairs(ce);
    c.entry_ = nullptr;
    auto& list = impl_->colliders;
    list.erase(std::remove_if(list.begin(), list.end(), [ce](const auto& p) { return p.get() == ce; }), list.end());
    impl_->dirty = true;
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b.entry_) return;
    auto be = std::make_unique<BodyEntry>();
    be->body = &b;
    b.entry_ = be.get();
    impl_->bodies.push_back(std::move(be));
    impl_->dirty = true;
}

void PhysicsWorld::Unregister(RigidBody& b) {
    BodyEntry* be = b.entry_;
    if (!be) return;
    impl_->TearDownBody(*be);
    for (auto& ce : impl_->colliders)
        if (ce->body == be) ce->body = nullptr;
    b.entry_ = nullptr;
    auto& list = impl_->bodies;
    list.erase(std::remove_if(list.begin(), list.end(), [be](const auto& p) { return p.get() == be; }), list.end());
    impl_->dirty = true;
}

void PhysicsWorld::MarkDirty() { impl_->dirty = true; }

void PhysicsWorld::ApplyBodySettings(RigidBody& b) {
    if (b.entry_) impl_->ApplySettings(*b.entry_);
}

void PhysicsWorld::PushVelocities(RigidBody& b) {
    BodyEntry* be = b.entry_;
    if (!be || !be->object || b.kinematic_) return;
    auto* rb = static_cast<btRigidBody*>(be->object->object.get());
    rb->setLinearVelocity(ToBt(b.velocity_));
    rb->setAngularVelocity(ToBt(b.angularVelocity_));
}

void PhysicsWorld::PullVelocities(const RigidBody& b, glm::vec3& v, glm::vec3& w) const {
    const BodyEntry* be = b.entry_;
    if (!be || !be->object || b.kinematic_) return;
    const auto* rb = static_cast<const btRigidBody*>(be->object->object.get());
    v = ToGlm(rb->getLinearVelocity());
    w = ToGlm(rb->getAngularVelocity());
}

// ---- Physics ------------------------------------------------------------------------------

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Engine* e = Engine::Current();
    PhysicsWorld* w = e ? e->FindModule<PhysicsWorld>() : nullptr;
    return w && w->Raycast(ray, hit, maxDistance);
}

glm::vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { PhysicsWorld::Get().SetGravity(g); }

}  // namespace platform
