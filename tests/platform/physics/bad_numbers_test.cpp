// Numbers the world cannot take, handed in by code: each is refused with
// one log line and the body goes on exactly as before.
#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadNumberCase {
    const char* name;
    // Gets both the object and its body, because a bad number can arrive through the transform as
    // well as through the body.
    std::function<void(SceneObject&, RigidBody&)> hand;  // hands the bad number to the ball
    const char* logLine;                                 // a part of the one line expected
};

void PrintTo(const BadNumberCase& c, std::ostream* os) { *os << c.name; }

// The fixture is built anew for every row of the table, so one refused number cannot colour the
// next case.
class BadNumbers : public PhysicsFixture, public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(BadNumbers, AreRefusedWithOneLineAndLeaveTheBodyAsItWas) {
    const BadNumberCase& c = GetParam();
    SceneObject& ball = Ball("ball", {0, 0, 0}, 0.5f, 2.0f);
    RigidBody& rb = Body(ball);
    // Without drag the speed stays at 1 m/s, which the position expected at the end relies on.
    rb.SetDrag(0);
    rb.SetVelocity({1, 0, 0});
    // One good step puts the ball in motion, at x = 0.02, before the bad number arrives. Clearing
    // the log afterwards makes the counts below cover only what the bad number causes.
    FixedSteps(1);
    driver.ClearLog();

    c.hand(ball, rb);
    // Five steps rather than one, so that a complaint repeated on each step would show up as extra
    // lines.
    FixedSteps(5);

    int lines = 0;
    for (const auto& l : driver.LogLines())
        if (l.find(c.logLine) != std::string::npos) ++lines;
    // The first check wants the expected text exactly once, the second wants no other line beside
    // it. The log is printed on failure, since the counts alone would not say what was logged.
    EXPECT_EQ(lines, 1) << ::testing::PrintToString(driver.LogLines());
    EXPECT_EQ(driver.LogLines().size(), 1u) << ::testing::PrintToString(driver.LogLines());
    // Values that are only stored are compared exactly. Velocities and the pose have been through
    // the solver and get a tolerance; a NaN in them still fails, as no comparison with NaN holds.
    EXPECT_EQ(rb.mass(), 2.0f);
    EXPECT_EQ(rb.drag(), 0.0f);
    EXPECT_EQ(rb.centerOfMass(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(rb.velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
    // Six steps of 0.02 s at 1 m/s along x, as if nothing had been handed in.
    EXPECT_NEAR(glm::distance(ball.transform().position(), glm::vec3(0.12f, 0, 0)), 0.0f, 1e-4f);
    // q and -q are the same rotation, so w may be 1 or -1 for a ball that has not turned.
    EXPECT_NEAR(std::abs(ball.transform().rotation().w), 1.0f, 1e-5f);
}

// Only one component is bad in each, x here and y in kInfs, so a check that looked at a single
// component would miss one of them.
const glm::vec3 kNaNs{kNaN, 0, 0};
const glm::vec3 kInfs{0, kInf, 0};

// The zero quaternion is made of finite numbers but has no length to normalise, so it must be
// refused like a NaN. The transform row bypasses the body's setters; its position check passes
// only if the transform holds a finite pose again after the steps.
INSTANTIATE_TEST_SUITE_P(
    All, BadNumbers,
    ::testing::Values(
        BadNumberCase{"MassNaN", [](SceneObject&, RigidBody& b) { b.SetMass(kNaN); }, "mass must be positive"},
        BadNumberCase{"MassNegative", [](SceneObject&, RigidBody& b) { b.SetMass(-1); }, "mass must be positive"},
        BadNumberCase{"MassInfinite", [](SceneObject&, RigidBody& b) { b.SetMass(kInf); }, "mass must be positive"},
        BadNumberCase{"VelocityNaN", [](SceneObject&, RigidBody& b) { b.SetVelocity(kNaNs); },
                      "velocity is not a finite"},
        BadNumberCase{"VelocityInfinite", [](SceneObject&, RigidBody& b) { b.SetVelocity(kInfs); },
                      "velocity is not a finite"},
        BadNumberCase{"AngularVelocityNaN", [](SceneObject&, RigidBody& b) { b.SetAngularVelocity(kNaNs); },
                      "angular velocity is not a finite"},
        BadNumberCase{"ForceNaN", [](SceneObject&, RigidBody& b) { b.AddForce(kNaNs); }, "force is not a finite"},
        BadNumberCase{"ImpulseInfinite", [](SceneObject&, RigidBody& b) { b.AddForce(kInfs, ForceMode::Impulse); },
                      "force is not a finite"},
        BadNumberCase{"TorqueNaN", [](SceneObject&, RigidBody& b) { b.AddTorque(kNaNs, ForceMode::VelocityChange); },
                      "torque is not a finite"},
        BadNumberCase{"MovePositionNaN", [](SceneObject&, RigidBody& b) { b.MovePosition(kNaNs); },
                      "position is not a finite"},
        BadNumberCase{"MoveRotationNaN", [](SceneObject&, RigidBody& b) { b.MoveRotation(glm::quat(kNaN, 0, 0, 0)); },
                      "rotation is not a finite"},
        BadNumberCase{"MoveRotationZero", [](SceneObject&, RigidBody& b) { b.MoveRotation(glm::quat(0, 0, 0, 0)); },
                      "rotation is not a finite"},
        BadNumberCase{"CentreOfMassInfinite", [](SceneObject&, RigidBody& b) { b.SetCenterOfMass(kInfs); },
                      "centre of mass is not a finite"},
        BadNumberCase{"DragNaN", [](SceneObject&, RigidBody& b) { b.SetDrag(kNaN); }, "drag is not a finite"},
        BadNumberCase{"TransformPositionNaN", [](SceneObject& o, RigidBody&) { o.transform().SetPosition(kNaNs); },
                      "has a position or rotation that is not a number"},
        BadNumberCase{"RayFromNaN",
                      [](SceneObject&, RigidBody&) {
                          RaycastHit hit;
                          // The query must report no hit as well as log its line. The ball is not
                          // touched here, so the checks after it show that the world still steps
                          // normally.
                          EXPECT_FALSE(Physics::Raycast(Ray{kNaNs, {1, 0, 0}}, hit));
                      },
                      "Raycast refused"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
