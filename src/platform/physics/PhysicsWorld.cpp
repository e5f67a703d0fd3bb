// The physics world, part 4: the module. The fixed step (forces, substeps,
// poses written back), ray casts and the components' registration. The
// other parts are listed in detail/WorldImpl.h.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PointerEvents.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/WorldImpl.h"

namespace platform {

using namespace detail;

namespace {

// Rays of "unlimited" length: 10 km keeps Bullet's hit fraction precise to a millimetre.
constexpr float kMaxRayLength = 10000.0f;

void ClampSpin(btRigidBody& b, float maxW) {
    const btVector3 w = b.getAngularVelocity();
    const float len = w.length();
    if (len > maxW && len > 0) b.setAngularVelocity(w * (maxW / len));
}

}  // namespace

PhysicsWorld::Impl::Impl() {
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world.getSolverInfo();
    // Push overlapping shapes apart without giving them speed: a body at
    // rest that dug into a wall must not pop back out of it.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0;
    // Impacts slower than this do not bounce (no endless micro-bounces).
    info.m_restitutionVelocityThreshold = 2.0f;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& ce : colliders) RemoveOwn(*ce);
    for (auto& be : bodies) RemoveObject(be->object.get());
}

// ---- stepping ---------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyForces(BodyEntry& be, float dt) {
    RigidBody& rb = *be.body;
    if (!rb.kinematic_ && be.object) {
        btRigidBody& b = BulletBody(be);
        const int F = static_cast<int>(ForceMode::Force), I = static_cast<int>(ForceMode::Impulse),
                  V = static_cast<int>(ForceMode::VelocityChange), A = static_cast<int>(ForceMode::Acceleration);
        const glm::vec3 dv = (rb.force_[F] * dt + rb.force_[I]) / rb.mass_ + rb.force_[V] + rb.force_[A] * dt;
        const glm::vec3 impulseT = rb.torque_[F] * dt + rb.torque_[I];
        const glm::vec3 directW = rb.torque_[V] + rb.torque_[A] * dt;
        if (dv != glm::vec3(0.0f)) {
            b.activate(true);
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(dv) * b.getLinearFactor());
        }
        if (impulseT != glm::vec3(0.0f) || directW != glm::vec3(0.0f)) {
            b.activate(true);
            const btVector3 dw = b.getInvInertiaTensorWorld() * ToBt(impulseT) + ToBt(directW);
            b.setAngularVelocity(b.getAngularVelocity() + dw * b.getAngularFactor());
            ClampSpin(b, rb.maxAngularVelocity_);
        }
    }
    for (auto& f : rb.force_) f = glm::vec3(0.0f);
    for (auto& f : rb.torque_) f = glm::vec3(0.0f);
}

namespace {

// The box a body sweeps during a step of dt at its current velocity.
void SweptBox(const btRigidBody& b, float dt, btVector3& lo, btVector3& hi) {
    b.getAabb(lo, hi);
    const btVector3 d = b.getLinearVelocity() * dt;
    lo.setMin(lo + d);
    hi.setMax(hi + d);
}

}  // namespace

int PhysicsWorld::Impl::Substeps(float dt) const {
    int n = PhysicsWorld::kMinSubsteps;
    for (const auto& be : bodies) {
        if (!be->object || be->body->kinematic_ || be->object->children.empty()) continue;
        const btRigidBody& b = BulletBody(*be);
        if (!b.isActive()) continue;
        float minHalf = 1e9f;
        for (const ColliderEntry* ce : be->object->children) minHalf = std::min(minHalf, ce->minHalfExtent);
        // Move at most 0.8 of the smallest half size per substep: the shape
        // cannot pass a wall's mid-plane between two contact checks.
        const float travel = b.getLinearVelocity().length() * dt;
        const int need = std::min(static_cast<int>(std::ceil(travel / (0.8f * minHalf))), PhysicsWorld::kMaxSubsteps);
        if (need <= n) continue;
        // A convex body is swept by Bullet's continuous collision, against
        // everything where it stands at the start of the step: that is
        // enough unless it may meet another body that moves meanwhile (a
        // thrown object and one diving to stop it), which still takes substeps.
        if (b.getCollisionShape()->isConvex() && !MeetsAMovingBody(*be, dt)) continue;
        n = need;
    }
    return n;
}

bool PhysicsWorld::Impl::MeetsAMovingBody(const BodyEntry& be, float dt) const {
    btVector3 lo, hi;
    SweptBox(BulletBody(be), dt, lo, hi);
    for (const auto& other : bodies) {
        if (other.get() == &be || !other->object || other->object->children.empty()) continue;
        const btRigidBody& o = BulletBody(*other);
        const bool moves = other->kinematicMove || (o.isActive() && !o.getLinearVelocity().fuzzyZero());
        if (!moves) continue;
        btVector3 olo, ohi;
        SweptBox(o, dt, olo, ohi);
        if (TestAabbAgainstAabb2(lo, hi, olo, ohi)) return true;
    }
    return false;
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync(true);
    for (auto& be : bodies) ApplyForces(*be, dt);
    const int n = Substeps(dt);
    lastSubsteps = n;
    const float sub = dt / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        for (auto& be : bodies) {
            if (!be->object) continue;
            btRigidBody& b = BulletBody(*be);
            if (k == 0) be->awake = b.isActive();
            be->preVelocity = ToGlm(b.getLinearVelocity());
            if (be->kinematicMove) {
                const float f = static_cast<float>(k + 1) / static_cast<float>(n);
                btTransform tr;
                tr.setOrigin(be->kinFrom.getOrigin().lerp(be->kinTo.getOrigin(), f));
                tr.setRotation(be->kinFrom.getRotation().slerp(be->kinTo.getRotation(), f));
                b.setWorldTransform(tr);
            }
        }
        world.stepSimulation(sub, 0, sub);
        for (auto& be : bodies)
            if (be->object && !be->body->kinematic_) ClampSpin(BulletBody(*be), be->body->maxAngularVelocity_);
        CollectContacts();
        for (auto& be : bodies) ExactFlight(*be, sub);
    }
    WriteBack();
}

void PhysicsWorld::Impl::ExactFlight(BodyEntry& be, float dt) {
    // Bullet moves a body by its velocity at the end of the step, so a free
    // flight under gravity falls g·dt²/2 too far each step: over half a
    // second of flight that is centimetres at one step of 0.02 s. A body that
    // touched nothing and was not stopped by its sweep gets that back, so
    // its path is the parabola at any step size.
    if (!be.object || be.body->kinematic_ || be.touching) return;
    btRigidBody& b = BulletBody(be);
    if (!b.isActive() || b.getHitFraction() < 1.0f) return;
    const btVector3 g = b.getGravity() * b.getLinearFactor();
    if (g.isZero()) return;
    btTransform tr = b.getWorldTransform();
    tr.setOrigin(tr.getOrigin() - g * (0.5f * dt * dt));
    b.setWorldTransform(tr);
    b.setInterpolationWorldTransform(tr);
    world.updateSingleAabb(&b);
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& be : bodies) {
        if (!be->object) continue;
        RigidBody& rb = *be->body;
        btRigidBody& b = BulletBody(*be);
        // Asleep for the whole step: Bullet left it where it was.
        if (!be->awake && !b.isActive()) continue;
        Transform& t = rb.transform();
        if (rb.kinematic_) {
            if (!be->kinematicMove) continue;
            be->kinematicMove = false;
            b.setWorldTransform(be->kinTo);
        } else {
            rb.velocity_ = ToGlm(b.getLinearVelocity());
            rb.angularVelocity_ = ToGlm(b.getAngularVelocity());
        }
        const btTransform& bt = b.getWorldTransform();
        const glm::quat rot = ToGlm(bt.getRotation());
        t.SetRotation(rot);
        t.SetPosition(ToGlm(bt.getOrigin()) - rot * be->com);
        be->object->pose.Take(t, nullptr);
    }
}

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

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().GetModule<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
    impl_->Deliver();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Impl& im = *impl_;
    if (!Finite(ray.origin) || !Finite(ray.direction)) {
        Log::Write("Raycast refused: its origin or direction is not a finite number");
        return false;
    }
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
    rb->activate(true);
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
