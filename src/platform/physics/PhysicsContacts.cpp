// The physics world, part 3: contacts and triggers. Bullet's manifolds are
// read after every substep (a fast body may touch and leave a wall within
// one fixed step); the pairs that began to touch are kept as events and
// delivered once the fixed step is over and the world is consistent.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/WorldImpl.h"

namespace platform {

using namespace detail;

namespace {

// A pair counts as touching when Bullet's solver pushed on it or the shapes
// are within this distance; it stops touching only once Bullet has dropped
// every point of the pair (beyond its 2 cm breaking distance), so a resting
// contact does not flicker into new "begin" events.
constexpr float kTouchDistance = 0.001f;

// The object that receives a collider's events: its body's object, or its own.
SceneObject* EventObject(Collider& c) {
    if (RigidBody* rb = c.attachedRigidbody()) return &rb->sceneObject();
    return &c.sceneObject();
}

template <typename Fn>
void DeliverTo(SceneObject* o, std::string_view step, Fn&& fn) {
    if (o) o->SendToComponents(step, fn);
}

glm::vec3 PreVelocity(const WorldObject* wo) {
    return wo->kind == ObjectKind::Body ? wo->body->preVelocity : glm::vec3(0.0f);
}

// The points of the manifold between collider entries ca (on A) and cb (on B).
std::vector<ContactPoint> PointsOf(const btPersistentManifold& m, const WorldObject& A, const WorldObject& B,
                                   const ColliderEntry* ca, const ColliderEntry* cb) {
    std::vector<ContactPoint> points;
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& q = m.getContactPoint(k);
        if (A.ColliderAt(q.m_index0) != ca || B.ColliderAt(q.m_index1) != cb) continue;
        ContactPoint cp;
        cp.point = ToGlm((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f);
        cp.normal = ToGlm(q.m_normalWorldOnB);  // from B toward A
        cp.separation = q.getDistance();
        cp.thisCollider = ca->collider;
        cp.otherCollider = cb->collider;
        points.push_back(cp);
    }
    return points;
}

}  // namespace

bool detail::CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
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

void PhysicsWorld::Impl::CollectContacts() {
    ++tick;
    for (auto& be : bodies) be->touching = false;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const auto* A = static_cast<const WorldObject*>(m->getBody0()->getUserPointer());
        const auto* B = static_cast<const WorldObject*>(m->getBody1()->getUserPointer());
        if (!A || !B) continue;
        const bool trigger = A->kind == ObjectKind::Trigger || B->kind == ObjectKind::Trigger;
        if (!trigger) {
            if (A->kind == ObjectKind::Body) A->body->touching = true;
            if (B->kind == ObjectKind::Body) B->body->touching = true;
        }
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
            ev.points = PointsOf(*m, *A, *B, ca, cb);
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

void PhysicsWorld::Impl::Deliver() {
    std::vector<PendingEvent> list = std::move(events);
    events.clear();
    for (PendingEvent& ev : list) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b) continue;
        if (ev.trigger) {
            Collider* trig = ev.aIsTrigger ? a : b;
            Collider* other = ev.aIsTrigger ? b : a;
            auto enters = [](Collider& into) { return [&into](Component& c) { c.OnTriggerEnter(into); }; };
            SceneObject* own = &trig->sceneObject();
            DeliverTo(own, "OnTriggerEnter", enters(*other));
            SceneObject* trigBody = EventObject(*trig);
            if (trigBody != own) DeliverTo(trigBody, "OnTriggerEnter", enters(*other));
            DeliverTo(EventObject(*other), "OnTriggerEnter", enters(*trig));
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
        toB.contacts = std::move(ev.points);
        for (ContactPoint& cp : toB.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        toB.relativeVelocity = ev.velA - ev.velB;
        DeliverTo(toB.gameObject, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(toA); });
        DeliverTo(toA.gameObject, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(toB); });
    }
}

void PhysicsWorld::Impl::PurgePairs(const ColliderEntry* ce) {
    for (auto it = active.begin(); it != active.end();)
        if (it->first.a == ce || it->first.b == ce) it = active.erase(it);
        else ++it;
}

}  // namespace platform
