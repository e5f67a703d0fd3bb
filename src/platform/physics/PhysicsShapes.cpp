// The physics world, part 1: Bullet shapes of the colliders, a body's mass
// properties and its Bullet object.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/WorldImpl.h"

namespace platform {

using namespace detail;

namespace {

// Drag per second as Bullet's damping fraction.
float Damping(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

// The Bullet shape of a collider at the given world scale.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const glm::vec3& scaleIn, float& minHalf,
                                            float& volume) {
    constexpr float kMin = 1e-4f;
    const glm::vec3 scale = Finite(scaleIn) ? scaleIn : glm::vec3(1.0f);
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

bool IsDirect(const ColliderEntry& ce, const glm::vec3& com) {
    return glm::length(ce.localPos - com) < 1e-6f && std::abs(std::abs(ce.localRot.w) - 1.0f) < 1e-6f;
}

// The inertia tensor of a body's colliders about its centre of mass, each
// collider weighing its share of the volume.
glm::mat3 Inertia(const std::vector<ColliderEntry*>& children, float mass, float totalVolume, const glm::vec3& com) {
    glm::mat3 inertia(0.0f);
    for (ColliderEntry* ce : children) {
        const float mi = mass * (totalVolume > 0 ? ce->volume / totalVolume : 1.0f / children.size());
        btVector3 li;
        ce->shape->calculateLocalInertia(mi, li);
        const glm::mat3 r = glm::mat3_cast(ce->localRot);
        glm::mat3 ic = r * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
                       glm::transpose(r);
        const glm::vec3 d = ce->localPos - com;
        ic += mi * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        inertia += ic;
    }
    return inertia;
}

}  // namespace

void PhysicsWorld::Impl::ColliderFrame(const Collider& c, const ColliderShape& desc, glm::vec3& pos, glm::quat& rot,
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
    scale = glm::abs(t.lossyScale());
}

bool PhysicsWorld::Impl::ChildPose(const ColliderEntry& ce, const Transform& bodyT, glm::vec3& lp, glm::quat& lr,
                                   glm::vec3& scale) {
    glm::vec3 pos;
    glm::quat rot;
    const ColliderShape desc = ce.collider->shape();
    if (&ce.collider->transform() == &bodyT) {
        // On the body's own object: exactly its scaled centre, unrotated (the
        // way through world space would differ in the last bit each time).
        const glm::vec3 lossy = bodyT.lossyScale();
        scale = glm::abs(lossy);
        lp = lossy * desc.center;
        lr = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return ce.hasShape && ce.builtScale == scale && ce.builtShape == desc;
    }
    ColliderFrame(*ce.collider, desc, pos, rot, scale);
    const glm::quat inv = glm::inverse(bodyT.rotation());
    lp = inv * (pos - bodyT.position());
    lr = glm::normalize(inv * rot);
    return ce.hasShape && ce.builtScale == scale && ce.builtShape == desc;
}

void PhysicsWorld::Impl::BuildShape(ColliderEntry& ce, const ColliderShape& desc, const glm::vec3& scale) {
    ce.shape = MakeShape(desc, scale, ce.minHalfExtent, ce.volume);
    ce.builtShape = desc;
    ce.builtScale = scale;
    ce.hasShape = true;
}

void PhysicsWorld::Impl::MakeOwnObject(ColliderEntry& ce, ObjectKind kind) {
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
    wo->pose.Take(ce.collider->transform(), nullptr);
    ce.own = std::move(wo);
    AddObject(*ce.own);
    if (kind == ObjectKind::Static) WakeBodiesNear(*ce.own->object);
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& be) {
    TearDownBody(be);
    RigidBody& rb = *be.body;
    auto wo = std::make_unique<WorldObject>();
    wo->kind = ObjectKind::Body;
    wo->body = &be;
    for (auto& ce : colliders)
        if (ce->body == &be) wo->children.push_back(ce.get());

    btVector3 localInertia;
    btCollisionShape* shape = BodyShape(be, *wo, localInertia);
    wo->object = MakeBulletBody(be, *wo, shape, localInertia);
    wo->object->setUserPointer(wo.get());
    wo->pose.Take(rb.transform(), nullptr);
    be.object = std::move(wo);
    be.rebuild = false;
    be.kinematicMove = false;
    ApplySettings(be);
    if (!rb.kinematic_) {
        BulletBody(be).setLinearVelocity(ToBt(rb.velocity_));
        BulletBody(be).setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    AddObject(*be.object);
}

btCollisionShape* PhysicsWorld::Impl::BodyShape(BodyEntry& be, WorldObject& wo, btVector3& localInertia) {
    RigidBody& rb = *be.body;
    const Transform& t = rb.transform();
    const float mass = rb.mass_;
    float totalVolume = 0;
    for (ColliderEntry* ce : wo.children) {
        glm::vec3 scale;
        if (!ChildPose(*ce, t, ce->localPos, ce->localRot, scale)) BuildShape(*ce, ce->collider->shape(), scale);
        ce->relPose.Take(ce->collider->transform(), &t);
        totalVolume += ce->volume;
    }
    glm::vec3 autoCom(0.0f);
    for (ColliderEntry* ce : wo.children)
        autoCom += ce->localPos * (totalVolume > 0 ? ce->volume / totalVolume : 1.0f / wo.children.size());
    rb.computedCenterOfMass_ = autoCom;
    be.com = rb.centerOfMass_ ? *rb.centerOfMass_ : autoCom;

    const glm::mat3 inertia = Inertia(wo.children, mass, totalVolume, be.com);
    localInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (wo.children.empty()) {
        wo.empty = std::make_unique<btEmptyShape>();
        localInertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        return wo.empty.get();
    }
    if (wo.children.size() == 1 && IsDirect(*wo.children[0], be.com)) {
        // One collider centred on the centre of mass: its own shape. (A
        // compound tests its children's exact boxes, so a body resting
        // on the ground would keep losing and finding the contact.)
        return wo.children[0]->shape.get();
    }
    wo.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(wo.children.size()));
    for (ColliderEntry* ce : wo.children)
        wo.compound->addChildShape(MakeTransform(ce->localPos - be.com, ce->localRot), ce->shape.get());
    return wo.compound.get();
}

std::unique_ptr<btRigidBody> PhysicsWorld::Impl::MakeBulletBody(const BodyEntry& be, const WorldObject& wo,
                                                                btCollisionShape* shape,
                                                                const btVector3& localInertia) {
    const RigidBody& rb = *be.body;
    const bool kin = rb.kinematic_;
    // Damping, gravity and freeze flags follow in ApplySettings.
    btRigidBody::btRigidBodyConstructionInfo info(kin ? 0.0f : rb.mass_, nullptr, shape,
                                                  kin ? btVector3(0, 0, 0) : localInertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // A body at rest falls asleep the Bullet way (2 s below these speeds);
    // the world wakes it when code moves or pushes it, Bullet when touched.
    body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
    if (!kin && !wo.children.empty()) {
        // Continuous collision: a step that would carry the body further than
        // its smallest half size is swept first with a sphere of that size,
        // and the body stops where the sphere first touches something,
        // keeping its velocity. The contact, and with it the bounce at the
        // full speed of impact, comes at the next step. (Bullet sweeps convex
        // shapes only: a compound relies on substeps.)
        float minHalf = 1e9f;
        for (const ColliderEntry* ce : wo.children) minHalf = std::min(minHalf, ce->minHalfExtent);
        body->setCcdMotionThreshold(minHalf);
        body->setCcdSweptSphereRadius(minHalf);
    }
    const Transform& t = rb.transform();
    const glm::quat rot = t.rotation();
    const btTransform bt = MakeTransform(t.position() + rot * be.com, rot);
    body->setWorldTransform(bt);
    body->setInterpolationWorldTransform(bt);
    return body;
}

void PhysicsWorld::Impl::ApplySettings(BodyEntry& be) {
    if (!be.object) return;
    RigidBody& rb = *be.body;
    btRigidBody& b = BulletBody(be);
    b.setGravity(rb.useGravity_ && !rb.kinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
    b.setDamping(Damping(rb.drag_), Damping(rb.angularDrag_));
    using C = RigidbodyConstraints;
    const auto c = rb.constraints_;
    auto free = [c](C flag) { return HasFlag(c, flag) ? 0.f : 1.f; };
    b.setLinearFactor(btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    b.setAngularFactor(btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    b.activate(true);
}

}  // namespace platform
