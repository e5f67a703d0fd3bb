// One physics step (0.02 s) of a scene like the match: 30 static colliders
// (ground, goal, posts, rocks, scenery) and 5 dynamic bodies; beside it a
// bare Bullet world with the same shapes stepped once per step, the floor
// our world's own work is measured against.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

struct Scene {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
};

// moving: no gravity and perfect bounces, so the bodies never come to rest.
// kick: the balls' speed as a share of that of a kick (about 25 m/s).
constexpr float kKick = 4.0f;

// Velocity of body i when moving (the keeper, i = 4, never at a kick's speed).
glm::vec3 StartVelocity(int i, float kick) {
    const glm::vec3 v(3.0f + static_cast<float>(i), 0.5f, -5.0f + static_cast<float>(i));
    return i == 4 ? v : v * kick;
}

Scene Build(bool moving, float kick = 1.0f) {
    EngineConfig cfg;
    cfg.logToStderr = false;
    Scene s;
    s.engine = std::make_unique<Engine>(cfg);
    auto box = [](glm::vec3 pos, glm::vec3 size) -> Collider& {
        SceneObject& o = SceneObject::Create("static");
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        return c;
    };
    int statics = 0;
    auto add = [&](Collider& c) {
        c.SetBounciness(moving ? 1.0f : 0.3f);
        c.SetFriction(moving ? 0.0f : 0.6f);
        ++statics;
    };
    add(box({0, -0.5f, 0}, {60, 1, 60}));  // sand
    add(box({0, 5, -15}, {40, 10, 1}));    // backdrop
    add(box({0, 5, 25}, {40, 10, 1}));
    add(box({-20, 5, 5}, {1, 10, 40}));
    add(box({20, 5, 5}, {1, 10, 40}));
    add(box({0, 2.5f, -2}, {7.3f, 0.1f, 2}));  // crossbar and posts, net
    add(box({-3.7f, 1.2f, -1}, {0.12f, 2.4f, 0.12f}));
    add(box({3.7f, 1.2f, -1}, {0.12f, 2.4f, 0.12f}));
    add(box({0, 1.2f, -3}, {7.4f, 2.4f, 0.05f}));
    box({0, 1.2f, -1}, {7.4f, 2.4f, 1.8f}).SetTrigger(true);  // the goal volume
    ++statics;
    for (int i = 0; statics < 30; ++i) {  // rocks, palms, cannon, coconuts
        const float x = -18.0f + static_cast<float>(i % 10) * 4.0f;
        const float z = -10.0f + static_cast<float>(i / 10) * 12.0f;
        SceneObject& o = SceneObject::Create("scenery");
        o.transform().SetPosition({x, 0.6f, z});
        if (i % 3 == 0) {
            auto& c = o.AddComponent<SphereCollider>();
            c.SetRadius(0.6f);
            add(c);
        } else if (i % 3 == 1) {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(0.3f);
            c.SetHeight(3);
            add(c);
        } else {
            add(box({x, 0.5f, z}, {1, 1, 1}));
            SceneObject::Destroy(o);
        }
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = SceneObject::Create("body");
        o.transform().SetPosition({-6.0f + 3.0f * static_cast<float>(i), 1.0f + 0.5f * static_cast<float>(i), 8});
        if (i == 4) {  // the keeper: a body with three child colliders
            auto& spine = SceneObject::Create("spine", &o).AddComponent<CapsuleCollider>();
            spine.SetHeight(1.8f);
            SceneObject& l = SceneObject::Create("hand", &o);
            l.transform().SetLocalPosition({-0.6f, 0.6f, 0});
            l.AddComponent<SphereCollider>().SetRadius(0.12f);
            SceneObject& r = SceneObject::Create("hand", &o);
            r.transform().SetLocalPosition({0.6f, 0.6f, 0});
            r.AddComponent<SphereCollider>().SetRadius(0.12f);
        } else {
            auto& c = o.AddComponent<SphereCollider>();
            c.SetRadius(0.11f);
            c.SetBounciness(moving ? 1.0f : 0.5f);
            c.SetFriction(moving ? 0.0f : 0.6f);
        }
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.SetMass(i == 4 ? 70.0f : 0.45f);
        rb.SetUseGravity(!moving);
        rb.SetAngularDrag(0);
        if (i == 4) rb.SetConstraints(RigidbodyConstraints::FreezeRotation);  // stands, as the game's keeper
        if (moving) rb.SetVelocity(StartVelocity(i, kick));
    }
    s.engine->Frame(0);  // apply the destroys
    s.world = &s.engine->GetModule<PhysicsWorld>();
    for (int i = 0; i < 200; ++i) s.world->FixedStep(0.02f);  // settle / get going
    return s;
}

void BM_PhysicsStepResting(benchmark::State& state) {
    Scene s = Build(false);
    for (auto _ : state) s.world->FixedStep(0.02f);
    state.counters["substeps"] = s.world->lastSubsteps();
}
BENCHMARK(BM_PhysicsStepResting)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepMoving(benchmark::State& state) {
    Scene s = Build(true);
    for (auto _ : state) s.world->FixedStep(0.02f);
    state.counters["substeps"] = s.world->lastSubsteps();
}
BENCHMARK(BM_PhysicsStepMoving)->Unit(benchmark::kMicrosecond);

// The balls at a kick's speed: each step sweeps them (continuous collision).
void BM_PhysicsStepKick(benchmark::State& state) {
    Scene s = Build(true, kKick);
    for (auto _ : state) s.world->FixedStep(0.02f);
    state.counters["substeps"] = s.world->lastSubsteps();
}
BENCHMARK(BM_PhysicsStepKick)->Unit(benchmark::kMicrosecond);

// The same scene straight in Bullet: one stepSimulation per step, no
// substeps, no contact reading, no poses written back.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btMotionState>> states;

    explicit BareWorld(bool moving, float kick = 1.0f) {
        world.setGravity(moving ? btVector3(0, 0, 0) : btVector3(0, -9.81f, 0));
        auto add = [&](btCollisionShape* shape, const btVector3& at, float mass, const btVector3& v) {
            shapes.emplace_back(shape);
            btVector3 inertia(0, 0, 0);
            if (mass > 0) shape->calculateLocalInertia(mass, inertia);
            states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
            btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape, inertia);
            info.m_restitution = moving ? 1.0f : 0.3f;
            info.m_friction = moving ? 0.0f : 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearVelocity(v);
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        };
        auto box = [&](btVector3 at, btVector3 size) { add(new btBoxShape(size * 0.5f), at, 0, {0, 0, 0}); };
        box({0, -0.5f, 0}, {60, 1, 60});
        box({0, 5, -15}, {40, 10, 1});
        box({0, 5, 25}, {40, 10, 1});
        box({-20, 5, 5}, {1, 10, 40});
        box({20, 5, 5}, {1, 10, 40});
        box({0, 2.5f, -2}, {7.3f, 0.1f, 2});
        box({-3.7f, 1.2f, -1}, {0.12f, 2.4f, 0.12f});
        box({3.7f, 1.2f, -1}, {0.12f, 2.4f, 0.12f});
        box({0, 1.2f, -3}, {7.4f, 2.4f, 0.05f});
        box({0, 1.2f, -1}, {7.4f, 2.4f, 1.8f});
        for (int i = 0; i < 20; ++i) {
            const btVector3 at(-18.0f + static_cast<float>(i % 10) * 4.0f, 0.6f, -10.0f + static_cast<float>(i / 10) * 12.0f);
            if (i % 3 == 0) add(new btSphereShape(0.6f), at, 0, {0, 0, 0});
            else if (i % 3 == 1) add(new btCapsuleShape(0.3f, 2.4f), at, 0, {0, 0, 0});
            else box(at, {1, 1, 1});
        }
        for (int i = 0; i < 5; ++i) {
            const btVector3 at(-6.0f + 3.0f * static_cast<float>(i), 1.0f + 0.5f * static_cast<float>(i), 8);
            const glm::vec3 sv = moving ? StartVelocity(i, kick) : glm::vec3(0.0f);
            const btVector3 v(sv.x, sv.y, sv.z);
            if (i == 4) {
                auto* keeper = new btCompoundShape();
                shapes.emplace_back(new btCapsuleShape(0.5f, 0.8f));
                keeper->addChildShape(btTransform::getIdentity(), shapes.back().get());
                for (float side : {-0.6f, 0.6f}) {
                    shapes.emplace_back(new btSphereShape(0.12f));
                    keeper->addChildShape(btTransform(btQuaternion::getIdentity(), {side, 0.6f, 0}), shapes.back().get());
                }
                add(keeper, at, 70.0f, v);
                static_cast<btRigidBody*>(objects.back().get())->setAngularFactor(0);
            } else {
                add(new btSphereShape(0.11f), at, 0.45f, v);
            }
        }
        for (int i = 0; i < 200; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    }
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_BareBulletStepResting(benchmark::State& state) {
    BareWorld w(false);
    for (auto _ : state) w.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_BareBulletStepResting)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStepMoving(benchmark::State& state) {
    BareWorld w(true);
    for (auto _ : state) w.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_BareBulletStepMoving)->Unit(benchmark::kMicrosecond);

// Bare Bullet at a kick's speed, without continuous collision (its balls
// may pass through the thin walls): the floor, not the same work.
void BM_BareBulletStepKick(benchmark::State& state) {
    BareWorld w(true, kKick);
    for (auto _ : state) w.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_BareBulletStepKick)->Unit(benchmark::kMicrosecond);

// A ray from the camera into the same scene (the world first follows the
// transforms, as every ray cast does).
void BM_Raycast(benchmark::State& state) {
    Scene s = Build(false);
    RaycastHit hit;
    const Ray ray{{0, 1.5f, 20}, glm::normalize(glm::vec3(0.05f, -0.05f, -1))};
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray, hit));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
