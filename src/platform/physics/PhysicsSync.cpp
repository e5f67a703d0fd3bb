// The physics world, part 2: following the scene. Which collider belongs to
// which body (or stands on its own), poses and shapes changed by code, and
// the moves asked with MovePosition and MoveRotation.
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/WorldImpl.h"

namespace platform {

using namespace detail;

namespace {

// A pose that cannot be given to Bullet (NaN or infinite, set by code): the
// object keeps its last good pose in the world. Logged once per object.
bool UsablePose(const glm::vec3& p, const glm::quat& q, const Component& c, bool& logged) {
    if (Finite(p) && Finite(q)) {
        logged = false;
        return true;
    }
    if (!logged) Log::Write("physics: '" + c.name() + "' has a position or rotation that is not a number; ignored");
    logged = true;
    return false;
}

}  // namespace

// ---- membership -----------------------------------------------------------------------

void PhysicsWorld::Impl::AddObject(WorldObject& wo) {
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

void PhysicsWorld::Impl::RemoveObject(WorldObject* wo) {
    if (!wo || !wo->inWorld) return;
    if (wo->kind == ObjectKind::Body) world.removeRigidBody(static_cast<btRigidBody*>(wo->object.get()));
    else world.removeCollisionObject(wo->object.get());
    wo->inWorld = false;
}

void PhysicsWorld::Impl::RemoveOwn(ColliderEntry& ce) {
    if (!ce.own) return;
    if (ce.own->kind == ObjectKind::Static) WakeBodiesNear(*ce.own->object);
    RemoveObject(ce.own.get());
    ce.own.reset();
}

void PhysicsWorld::Impl::WakeBodiesNear(const btCollisionObject& o) {
    // A little beyond the box: a body resting on o sits within its margin.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    lo -= slack;
    hi += slack;
    for (auto& be : bodies) {
        if (!be->object || be->object->object.get() == &o || be->object->object->isActive()) continue;
        btVector3 blo, bhi;
        BulletBody(*be).getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) BulletBody(*be).activate(true);
    }
}

PhysicsWorld::Impl::BodyEntry* PhysicsWorld::Impl::FindBody(const Collider& c) {
    for (const SceneObject* o = &c.sceneObject(); o; o = o->parent())
        for (RigidBody* rb : o->GetComponents<RigidBody>())
            if (rb->entry_) return rb->entry_;
    return nullptr;
}

void PhysicsWorld::Impl::TearDownBody(BodyEntry& be) {
    if (!be.object) return;
    if (be.object->object && be.object->inWorld && !be.body->isKinematic()) {
        be.body->velocity_ = ToGlm(BulletBody(be).getLinearVelocity());
        be.body->angularVelocity_ = ToGlm(BulletBody(be).getAngularVelocity());
    }
    if (be.object->inWorld) WakeBodiesNear(*be.object->object);
    RemoveObject(be.object.get());
    be.object.reset();
    be.rebuild = true;
}

void PhysicsWorld::Impl::Detach(ColliderEntry& ce) {
    if (ce.body) {
        TearDownBody(*ce.body);
        ce.body = nullptr;
    }
    RemoveOwn(ce);
}

void PhysicsWorld::Impl::EnsureStructure() {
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

// ---- poses ---------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncOwn(ColliderEntry& ce) {
    WorldObject& wo = *ce.own;
    const ColliderShape desc = ce.collider->shape();
    const Transform& t = ce.collider->transform();
    if (ce.hasShape && desc == ce.builtShape && wo.pose.Same(t, nullptr)) return;
    glm::vec3 pos, scale;
    glm::quat rot;
    ColliderFrame(*ce.collider, desc, pos, rot, scale);
    if (!UsablePose(pos + scale, rot, *ce.collider, wo.badPoseLogged)) return;
    wo.pose.Take(t, nullptr);
    // Bodies asleep on a static collider that moves or changes must notice.
    const bool wakes = wo.kind == ObjectKind::Static;
    if (wakes) WakeBodiesNear(*wo.object);
    if (!ce.hasShape || desc != ce.builtShape || scale != ce.builtScale) {
        RemoveObject(&wo);
        BuildShape(ce, desc, scale);
        wo.object->setCollisionShape(ce.shape.get());
        wo.object->setWorldTransform(MakeTransform(pos, rot));
        AddObject(wo);
    } else {
        wo.object->setWorldTransform(MakeTransform(pos, rot));
        world.updateSingleAabb(wo.object.get());
    }
    if (wakes) WakeBodiesNear(*wo.object);
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& be, bool applyMoves) {
    bool rebuilt = false;
    if (be.rebuild || !be.object) {
        RebuildBody(be);
        rebuilt = true;
    }
    RigidBody& rb = *be.body;
    const Transform& t = rb.transform();
    // Moved by code since the last step (or rebuilt just now).
    const bool moved = !be.object->pose.Same(t, nullptr);
    if (moved && !UsablePose(t.position() + t.lossyScale(), t.rotation(), rb, be.object->badPoseLogged)) return;

    // Colliders moved or resized by code relative to the body (only the
    // transforms between a collider and the body say so, or the body's own
    // scale). A new shape, or a lone collider moved off the centre of mass,
    // needs new mass properties: the body is rebuilt once, which takes every
    // child's pose.
    bool childMoved = false;
    for (std::size_t i = 0; i < be.object->children.size(); ++i) {
        ColliderEntry& ce = *be.object->children[i];
        const Transform& ct = ce.collider->transform();
        if (!moved && ce.relPose.Same(ct, &t) && ce.hasShape && ce.collider->shape() == ce.builtShape) continue;
        glm::vec3 lp, scale;
        glm::quat lr;
        const bool sameShape = ChildPose(ce, t, lp, lr, scale);
        ce.relPose.Take(ct, &t);
        const bool childPoseMoved = lp != ce.localPos || lr != ce.localRot;
        btCompoundShape* compound = be.object->compound.get();
        if (!rebuilt && (!sameShape || (childPoseMoved && !compound))) {
            RebuildBody(be);
            rebuilt = true;
            childMoved = false;
            break;
        }
        if (!childPoseMoved || !compound) continue;
        ce.localPos = lp;
        ce.localRot = lr;
        compound->updateChildTransform(static_cast<int>(i), MakeTransform(lp - be.com, lr), false);
        childMoved = true;
    }
    WorldObject& wo = *be.object;
    if (childMoved) wo.compound->recalculateLocalAabb();
    wo.pose.Take(t, nullptr);

    // A move asked by code wins over the transform; either part may be missing.
    bool glide = false;
    std::optional<glm::vec3> movePos;
    std::optional<glm::quat> moveRot;
    if (applyMoves) {
        movePos.swap(rb.movePosition_);
        moveRot.swap(rb.moveRotation_);
        glide = movePos || moveRot;
    }
    if (!moved && !glide && !childMoved) return;
    btRigidBody& b = BulletBody(be);
    b.activate(true);
    if (!moved && !glide) {
        world.updateSingleAabb(&b);
        return;
    }
    const glm::vec3 targetPos = movePos ? *movePos : t.position();
    const glm::quat targetRot = moveRot ? glm::normalize(*moveRot) : t.rotation();
    const btTransform target = MakeTransform(targetPos + targetRot * be.com, targetRot);
    if (rb.kinematic_ && glide) {
        be.kinematicMove = true;
        be.kinFrom = b.getWorldTransform();
        be.kinTo = target;
        return;
    }
    b.setWorldTransform(target);
    b.setInterpolationWorldTransform(target);
    b.updateInertiaTensor();
    world.updateSingleAabb(&b);
}

void PhysicsWorld::Impl::Sync(bool applyMoves) {
    EnsureStructure();
    for (auto& ce : colliders)
        if (ce->own) SyncOwn(*ce);
    for (auto& be : bodies) SyncBody(*be, applyMoves);
}

}  // namespace platform
