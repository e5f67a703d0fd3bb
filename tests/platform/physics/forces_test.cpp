// Forces, torques and moves reach the body at the next fixed step, once.
#include <glm/gtc/constants.hpp>

#include "PhysicsFixture.h"
#include "platform/core/Transform.h"

namespace physics_test {
namespace {

// One row of the mode table: a force of 10 is applied along z, and the velocity that results is
// compared with 10 × expectedFactor.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedFactor;  // velocity change per unit of force for mass 2
};

class ForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, VelocityChangeFollowsTheMode) {
    const ForceCase& c = GetParam();
    SceneObject& o = Ball("ball", {0, 0, 0}, 0.5f, 2.0f);
    // Drag would eat into the velocity over the four steps, and the second check expects the same
    // value as the first.
    Body(o).SetDrag(0);
    Body(o).AddForce({0, 0, 10}, c.mode);
    FixedSteps(1);
    EXPECT_NEAR(Body(o).velocity().z, 10 * c.expectedFactor, 1e-4f) << c.name;
    EXPECT_NEAR(Body(o).velocity().x, 0, 1e-6f);
    FixedSteps(3);  // cleared after its step: no further push
    EXPECT_NEAR(Body(o).velocity().z, 10 * c.expectedFactor, 1e-4f) << c.name;
}

// With a step of 0.02 s and mass 2, the push of 10 must give 0.1 m/s as Force (time and mass
// count), 5 as Impulse (mass counts), 10 as VelocityChange (neither) and 0.2 as Acceleration (time
// counts).
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.02f / 2.0f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 1.0f / 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 1.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ForceAddedInAFrameWithoutFixedStepIsAppliedAtTheNextOnce) {
    SceneObject& o = Ball("ball", {0, 0, 0}, 0.5f, 1.0f);
    driver.Step(1, 0.01);  // accumulator 0.01: no fixed step yet
    Body(o).AddForce({50, 0, 0});
    driver.Step(1, 0.005);  // still no fixed step
    EXPECT_EQ(Body(o).velocity().x, 0.0f);
    driver.Step(1, 0.005);  // 0.02 reached: one step
    EXPECT_NEAR(Body(o).velocity().x, 50 * 0.02f, 1e-4f);
    // Ten more steps without a new force. A force that was kept would add another 1 m/s at each of
    // them.
    driver.Step(10, 0.02);
    EXPECT_NEAR(Body(o).velocity().x, 50 * 0.02f, 1e-4f);
    // Eleven steps at 1 m/s give 0.22 m, so the step that applies the force already moves the body
    // at the new speed; moving at the old one would give 0.20 and fail.
    EXPECT_NEAR(o.transform().position().x, 1.0f * 0.02f * 11, 1e-3f);
}

TEST_F(PhysicsFixture, ForceOnAFallingBodyAddsToGravity) {
    SceneObject& o = Ball("ball", {0, 10, 0}, 0.11f, 0.45f, true);
    Body(o).AddForce({0, 0, -450});  // the kick: 450 × 0.02 ÷ 0.45 = 20 m/s
    FixedSteps(1);
    EXPECT_NEAR(Body(o).velocity().z, -20.0f, 1e-3f);
    // Gravity acts along y and the kick along z, so each can be checked by itself after one shared
    // step: 9.81 × 0.02 = 0.196 m/s downward.
    EXPECT_NEAR(Body(o).velocity().y, -9.81f * 0.02f, 1e-3f);
}

TEST_F(PhysicsFixture, TorqueUsesTheInertiaOfTheShape) {
    // Solid sphere r 0.5, m 1: I = 0.4 m r² = 0.1; 1 N·m for 0.02 s gives 0.2 rad/s.
    SceneObject& o = Ball("ball", {0, 0, 0}, 0.5f, 1.0f);
    Body(o).AddTorque({0, 1, 0});
    FixedSteps(1);
    EXPECT_NEAR(Body(o).angularVelocity().y, 0.2f, 2e-3f);
}

TEST_F(PhysicsFixture, SpinIsLimitedToMaxAngularVelocity) {
    SceneObject& o = Ball("ball", {0, 0, 0}, 0.11f, 0.45f);
    // Far above the limit's reach on a ball this light: I = 0.4 × 0.45 × 0.11² ≈ 0.0022, so 100
    // N·m for 0.02 s would give about 918 rad/s on each axis.
    Body(o).AddTorque({100, 100, 100});
    FixedSteps(1);
    // The limit holds for the length of the vector. Clamping the axes one by one would leave a
    // length √3 times too large.
    EXPECT_NEAR(glm::length(Body(o).angularVelocity()), Body(o).maxAngularVelocity(), 1e-3f);
}

TEST_F(PhysicsFixture, MovePositionWithGravityOnLandsThereAtTheNextStepAndKeepsFalling) {
    SceneObject& o = Ball("ball", {0, 5, 0}, 0.11f, 0.45f, true);
    // Ten steps of gravity give about -1.96 m/s; the assertion below makes sure there is a real
    // fall to preserve before the move is tried.
    FixedSteps(10);
    const float vBefore = Body(o).velocity().y;
    ASSERT_LT(vBefore, -1.5f);
    // The frames of 0.01, 0.005 and 0.005 s add up to one fixed step of 0.02 s, so the move is
    // requested halfway and must wait for the last frame.
    driver.Step(1, 0.01);  // no fixed step in this frame
    Body(o).MovePosition({1, 5, 3});
    driver.Step(1, 0.005);
    EXPECT_NE(o.transform().position().z, 3.0f) << "moved before the step";
    driver.Step(1, 0.005);  // the step
    const glm::vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    // One step of falling from there, with the velocity it already had.
    EXPECT_NEAR(p.y, 5.0f + (vBefore - 9.81f * 0.02f) * 0.02f, 2e-3f);
    EXPECT_NEAR(Body(o).velocity().y, vBefore - 9.81f * 0.02f, 1e-3f);
}

TEST_F(PhysicsFixture, GlideWithMovePositionEveryFrameReachesTheSpotOnTheGround) {
    // The ball's return to its spot: gravity on, a move toward the spot each frame.
    Wall("sand", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& o = Ball("ball", {-1, 0.2f, 13}, 0.11f, 0.45f, true);
    // The height equals the ball's radius, so the spot is where the ball rests on the sand, whose
    // top is at y = 0.
    const glm::vec3 spot(0, 0.11f, 10);
    bool reached = false;
    // The start is about 3.16 m away and a move covers 1/15 of what remains, so some 61 full moves
    // would come within 0.05 m. The bound of 240 leaves room for gravity and contact, and ends the
    // loop if the ball gets stuck.
    for (int i = 0; i < 240 && !reached; ++i) {
        const glm::vec3 p = o.transform().position();
        if (glm::distance(p, spot) <= 0.05f) reached = true;
        Body(o).MovePosition(p + (spot - p) * std::clamp(4.0f / 60.0f, 0.0f, 1.0f));
        driver.Step();
    }
    EXPECT_TRUE(reached);
}

TEST_F(PhysicsFixture, BodyFollowsItsTransformWhenCodeMovesIt) {
    SceneObject& o = Ball("ball", {0, 0, 0}, 0.2f, 1.0f);
    Body(o).SetVelocity({1, 0, 0});
    FixedSteps(1);
    o.transform().SetPosition({0, 0, 50});
    FixedSteps(1);
    EXPECT_NEAR(o.transform().position().z, 50.0f, 1e-4f);
    // The first step took the body to x = 0.02 and the teleport put it back to 0, so one more step
    // gives 0.02 again. A body that went on from its old place would be at 0.04.
    EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(Body(o).velocity().x, 1.0f, 1e-5f) << "teleport keeps the velocity";
}

struct ComCase {
    const char* name;
    bool shifted;
    // Where the transform's origin ends up after half a turn about the centre of mass.
    glm::vec3 expectedOrigin;
};

class CentreOfMass : public PhysicsFixture, public ::testing::WithParamInterface<ComCase> {};

TEST_P(CentreOfMass, SpinTurnsAboutThePivot) {
    const ComCase& c = GetParam();
    SceneObject& o = SceneObject::Create("keeper");
    o.AddComponent<BoxCollider>().SetSize({1, 2, 0.5f});
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    // The turn rate has to stay constant, or 50 steps of 0.02 s would not add up to half a turn.
    rb.SetAngularDrag(0);
    if (c.shifted) rb.SetCenterOfMass({1, 0, 0});
    FixedSteps(1);
    rb.SetAngularVelocity({0, glm::pi<float>(), 0});  // half a turn per second
    FixedSteps(50);
    const glm::vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, c.expectedOrigin.x, 0.03f) << c.name;
    EXPECT_NEAR(p.z, c.expectedOrigin.z, 0.03f) << c.name;
    // The pivot itself must stay where it is while the origin swings around it.
    EXPECT_NEAR(rb.worldCenterOfMass().x, c.shifted ? 1.0f : 0.0f, 1e-3f);
}

// With the centre at x = 1 the origin starts 1 m to its left and ends 1 m to its right, at x = 2.
// With the centre on the origin the spin moves nothing.
INSTANTIATE_TEST_SUITE_P(All, CentreOfMass,
                         ::testing::Values(ComCase{"AtOrigin", false, {0, 0, 0}},
                                           ComCase{"ShiftedOneMetreRight", true, {2, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, FrozenAxesDoNotMove) {
    SceneObject& o = Ball("ball", {0, 3, 0}, 0.2f, 1.0f, true);
    Body(o).SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // Unfrozen, this impulse alone would send the ball up at 100 m/s, 20 m in the ten steps, while
    // gravity pulls the other way. The free x axis still has to cover 1 m/s × 0.2 s = 0.2 m.
    Body(o).AddForce({0, 100, 0}, ForceMode::Impulse);
    Body(o).AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Body(o).AddTorque({5, 5, 5}, ForceMode::Impulse);
    FixedSteps(10);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-3f);
    EXPECT_NEAR(glm::length(Body(o).angularVelocity()), 0.0f, 1e-6f);
}

TEST_F(PhysicsFixture, KinematicBodyIgnoresForcesAndGravityAndGlidesToMoves) {
    SceneObject& o = Ball("platform", {0, 1, 0}, 0.5f, 1.0f, true);
    Body(o).SetKinematic(true);
    Body(o).AddForce({0, 0, 100}, ForceMode::Impulse);
    FixedSteps(5);
    // Compared exactly: neither the impulse nor five steps of gravity may touch the pose.
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 1, 0));
    Body(o).MovePosition({0, 1, 2});
    FixedSteps(1);
    EXPECT_NEAR(o.transform().position().z, 2.0f, 1e-4f);
}

TEST_F(PhysicsFixture, NonPositiveMassIsRefusedWithALogLine) {
    SceneObject& o = Ball("ball", {0, 0, 0}, 0.5f, 2.0f);
    // Bullet takes a mass of zero to mean a static body, so the setter refuses it, keeps the old
    // mass and logs the reason.
    Body(o).SetMass(0);
    EXPECT_EQ(Body(o).mass(), 2.0f);
    EXPECT_TRUE(driver.LogContains("mass must be positive"));
}

}  // namespace
}  // namespace physics_test
