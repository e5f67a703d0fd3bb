// Fast balls stopped by Bullet's continuous collision (one step, no
// substeps) with their bounce kept; bodies at rest that fall asleep and wake
// again whenever something should move them.
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct SweepCase {
    const char* name;
    float speed;
    float ballBounce, wallBounce;  // averaged where they touch
    float wallThickness;
};

class SweptBall : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweptBall, StopsAtTheWallInOneStepAndLeavesAtTheBounceSpeed) {
    const SweepCase& c = GetParam();
    // Lanes side by side, the wall at another phase of a step's travel in each.
    constexpr int kLanes = 5;
    std::vector<SceneObject*> balls;
    std::vector<Recorder*> walls;
    for (int i = 0; i < kLanes; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        SceneObject& wall = Wall("wall", {x, 0, 0}, {4, 4, c.wallThickness});
        wall.GetComponent<Collider>()->SetBounciness(c.wallBounce);
        walls.push_back(&wall.AddComponent<Recorder>());
        const float phase = c.speed * 0.02f * static_cast<float>(i) / kLanes;
        SceneObject& ball = Ball("ball", {x, 0, 2.0f + phase});
        ball.GetComponent<Collider>()->SetBounciness(c.ballBounce);
        Body(ball).SetVelocity({0, 0, -c.speed});
        balls.push_back(&ball);
    }
    const float out = c.speed * 0.5f * (c.ballBounce + c.wallBounce);
    for (int step = 0; step < 12; ++step) {
        FixedSteps(1);
        ASSERT_EQ(World().lastSubsteps(), 1) << "a convex ball is swept, not substepped";
        for (int i = 0; i < kLanes; ++i)
            ASSERT_GT(balls[i]->transform().position().z, c.wallThickness / 2) << "lane " << i << " tunnelled";
    }
    for (int i = 0; i < kLanes; ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        ASSERT_EQ(walls[i]->hits.size(), 1u);
        EXPECT_NEAR(glm::length(walls[i]->hits[0].relativeVelocity), c.speed, 0.01f * c.speed);
        EXPECT_NEAR(Body(*balls[i]).velocity().z, out, 0.03f * out + 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(All, SweptBall,
                         ::testing::Values(SweepCase{"Kick15OnTheNet", 15, 0.8f, 0.8f, 0.05f},
                                           SweepCase{"Kick25OnTheNet", 25, 0.8f, 0.8f, 0.05f},
                                           SweepCase{"Kick40OnTheNet", 40, 0.8f, 0.8f, 0.05f},
                                           SweepCase{"Kick60OnTheNet", 60, 0.8f, 0.8f, 0.05f},
                                           SweepCase{"Kick25OnAPost", 25, 0.8f, 0.2f, 0.12f},
                                           SweepCase{"Kick40OnAPost", 40, 0.8f, 0.2f, 0.12f},
                                           SweepCase{"Kick25Elastic", 25, 1.0f, 1.0f, 0.1f},
                                           SweepCase{"Kick40Dead", 40, 0.0f, 0.0f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, AFastBallMeetsABodyThatMovesIntoItsPathDuringTheStep) {
    // A keeper's glove crossing the ball's line while the ball flies at it:
    // the sweep alone sees the glove where it was at the start of the step.
    constexpr int kLanes = 8;
    std::vector<Recorder*> gloves;
    std::vector<SceneObject*> balls;
    for (int i = 0; i < kLanes; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        const float phase = static_cast<float>(i) / kLanes;
        // Both reach the crossing at the same moment, at another phase of a step in each lane.
        SceneObject& glove = Ball("glove", {x - 0.24f - 0.12f * phase, 0, 0}, 0.12f, 5.0f);
        Body(glove).SetVelocity({6, 0, 0});
        gloves.push_back(&glove.AddComponent<Recorder>());
        SceneObject& ball = Ball("ball", {x, 0, 1.0f + 0.5f * phase});
        Body(ball).SetVelocity({0, 0, -25});
        balls.push_back(&ball);
    }
    FixedSteps(10);
    for (int i = 0; i < kLanes; ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        EXPECT_EQ(gloves[i]->hits.size(), 1u) << "the ball passed through the glove";
        EXPECT_GT(balls[i]->transform().position().z, -1.0f);
    }
}

TEST_F(PhysicsFixture, AKickUnderGravityFollowsTheParabolaAtOneStep) {
    // Bullet alone falls g·dt²/2 too far per step; the flight must not depend
    // on the step size.
    SceneObject& ball = Ball("ball", {0, 1, 0}, 0.11f, 0.45f, true);
    Body(ball).SetVelocity({0, 5, -20});
    FixedSteps(25);
    const float t = 0.5f;
    EXPECT_NEAR(ball.transform().position().y, 1 + 5 * t - 0.5f * 9.81f * t * t, 1e-3f);
    EXPECT_NEAR(ball.transform().position().z, -20 * t, 1e-3f);
    EXPECT_NEAR(Body(ball).velocity().y, 5 - 9.81f * t, 1e-3f);
}

struct WakeCase {
    const char* name;
    // Done to the scene once the ball has slept on the floor.
    std::function<void(SceneObject& ball, SceneObject& floor)> act;
    // What the ball must then do within a second.
    std::function<bool(const glm::vec3& before, const glm::vec3& after)> moved;
};

class AsleepBall : public PhysicsFixture, public ::testing::WithParamInterface<WakeCase> {};

bool Fell(const glm::vec3& a, const glm::vec3& b) { return b.y < a.y - 0.5f; }
bool Rose(const glm::vec3& a, const glm::vec3& b) { return b.y > a.y + 0.3f; }
bool Rolled(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(b.x - a.x, b.z - a.z)) > 0.1f; }

TEST_P(AsleepBall, WakesWhenSomethingShouldMoveIt) {
    SceneObject& floor = Wall("sand", {0, -0.5f, 0}, {20, 1, 20});
    auto& floorRec = floor.AddComponent<Recorder>();
    SceneObject& ball = Ball("ball", {0, 0.5f, 0}, 0.11f, 0.45f, true);
    driver.StepSeconds(4);  // landed, at rest for well over Bullet's 2 s
    ASSERT_NEAR(ball.transform().position().y, 0.11f, 0.02f);
    ASSERT_EQ(floorRec.hits.size(), 1u);
    const glm::vec3 before = ball.transform().position();
    GetParam().act(ball, floor);
    driver.StepSeconds(1);
    EXPECT_TRUE(GetParam().moved(before, ball.transform().position()))
        << "from " << before.x << " " << before.y << " " << before.z << " to " << ball.transform().position().x
        << " " << ball.transform().position().y << " " << ball.transform().position().z;
}

INSTANTIATE_TEST_SUITE_P(
    All, AsleepBall,
    ::testing::Values(
        WakeCase{"FloorDestroyed", [](SceneObject&, SceneObject& floor) { SceneObject::Destroy(floor); },
                 Fell},
        WakeCase{"FloorMovedAway",
                 [](SceneObject&, SceneObject& floor) {
                     floor.transform().SetPosition({0, -5, 0});
                 },
                 Fell},
        WakeCase{"FloorBecomesATrigger",
                 [](SceneObject&, SceneObject& floor) {
                     floor.GetComponent<Collider>()->SetTrigger(true);
                 },
                 Fell},
        WakeCase{"LiftedByCode",
                 [](SceneObject& ball, SceneObject&) { ball.transform().SetPosition({0, 3, 0}); },
                 [](const glm::vec3&, const glm::vec3& b) { return b.y < 2.5f; }},
        WakeCase{"MovePosition",
                 [](SceneObject& ball, SceneObject&) {
                     ball.GetComponent<RigidBody>()->MovePosition({0, 3, 0});
                 },
                 [](const glm::vec3&, const glm::vec3& b) { return b.y < 2.5f; }},
        WakeCase{"Pushed",
                 [](SceneObject& ball, SceneObject&) {
                     ball.GetComponent<RigidBody>()->AddForce({0, 300, 0});
                 },
                 Rose},
        WakeCase{"GivenAVelocity",
                 [](SceneObject& ball, SceneObject&) {
                     ball.GetComponent<RigidBody>()->SetVelocity({2, 0, 0});
                 },
                 Rolled},
        WakeCase{"Spun",
                 [](SceneObject& ball, SceneObject&) {
                     ball.GetComponent<RigidBody>()->AddTorque({0, 0, -0.05f}, ForceMode::Impulse);
                 },
                 Rolled},
        WakeCase{"StruckByAnotherBall",
                 [](SceneObject&, SceneObject&) {
                     SceneObject& other = SceneObject::Create("other");
                     other.transform().SetPosition({-0.6f, 0.11f, 0});  // rolls in at once
                     other.AddComponent<SphereCollider>().SetRadius(0.11f);
                     other.AddComponent<RigidBody>().SetVelocity({4, 0, 0});
                 },
                 Rolled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ABallAsleepInTheAirFallsWhenItsGravityIsTurnedOn) {
    // The ball waits on its spot without gravity until the kick turns it on.
    SceneObject& ball = Ball("ball", {0, 1, 0});
    FixedSteps(150);
    Body(ball).SetUseGravity(true);
    FixedSteps(25);
    EXPECT_NEAR(ball.transform().position().y, 1 - 0.5f * 9.81f * 0.25f, 1e-3f);
}

TEST_F(PhysicsFixture, SleepingAndWakingAddNoContactEvents) {
    SceneObject& floor = Wall("sand", {0, -0.5f, 0}, {20, 1, 20});
    auto& floorRec = floor.AddComponent<Recorder>();
    SceneObject& ball = Ball("ball", {0, 0.5f, 0}, 0.11f, 0.45f, true);
    auto& ballRec = ball.AddComponent<Recorder>();
    driver.StepSeconds(4);
    Body(ball).SetVelocity({1, 0, 0});  // rolls on along the floor it never left
    driver.StepSeconds(1);
    EXPECT_GT(ball.transform().position().x, 0.5f);
    EXPECT_EQ(floorRec.hits.size(), 1u);
    EXPECT_EQ(ballRec.hits.size(), 1u);
}

}  // namespace
}  // namespace physics_test
