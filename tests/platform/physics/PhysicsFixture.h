/*
 * Each test gets a fresh fixture, and with it a fresh driver. Ball and Wall build scene objects
 * and return references to them; the fixture keeps no list of what it made. Simulated time passes
 * only when the test steps the driver, so a test sets its scene up, steps, then reads bodies or
 * Recorders.
 */
#pragma once
// One engine on the headless backend, helpers that build bodies and walls,
// and a component that records the world hooks it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/HeadlessDriver.h"

namespace physics_test {

using namespace platform;

// Names and tags are copied as text, so a Hit can still be read after the other object is gone.
// The collider pointers are raw and meant for comparing while their objects live.
struct Recorder : Component {
    struct Hit {
        std::string other;
        std::string otherTag;
        Collider* collider = nullptr;
        std::vector<ContactPoint> contacts;
        glm::vec3 relativeVelocity{0.0f};
    };
    std::vector<Hit> hits;
    std::vector<Collider*> triggers;
    int downs = 0, ups = 0;
    void OnCollisionEnter(const Collision& c) override {
        hits.push_back({c.gameObject->name(), c.gameObject->tag(), c.collider, c.contacts, c.relativeVelocity});
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

class PhysicsFixture : public ::testing::Test {
protected:
    testing_support::HeadlessDriver driver;

    // One fixed step per call (frames of exactly 0.02 s).
    void FixedSteps(int n) { driver.Step(n, 0.02); }

    // Gravity is off by default and angular drag is zero, so a launched ball flies straight and
    // nothing damps its spin unless a test asks for it.
    SceneObject& Ball(const std::string& name, glm::vec3 pos, float radius = 0.11f, float mass = 0.45f,
                      bool gravity = false) {
        SceneObject& o = SceneObject::Create(name);
        o.transform().SetPosition(pos);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        rb.SetAngularDrag(0);
        return o;
    }

    SceneObject& Wall(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        SceneObject& o = SceneObject::Create(name);
        o.transform().SetPosition(pos);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }

    // Dereferences without a check: the object must have a RigidBody. Ball adds one, Wall does
    // not.
    static RigidBody& Body(SceneObject& o) { return *o.GetComponent<RigidBody>(); }
    static PhysicsWorld& World() { return PhysicsWorld::Get(); }
};

}  // namespace physics_test
