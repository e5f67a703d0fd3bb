// Contact-begin and trigger-enter events, the normal convention, fast balls.
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

// The same strike is run against both kinds of box, as a static collider and a body reach the
// event code with different data.
struct TargetCase {
    const char* name;
    bool dynamic;  // the box is a body (like the keeper) rather than static
};

class BallStrikesBox : public PhysicsFixture, public ::testing::WithParamInterface<TargetCase> {};

// Both objects record the same touch, each from its own side: the normals are opposite, and each
// Hit names the other party.
TEST_P(BallStrikesBox, OneBeginPerTouchWithTheNormalTowardTheReceiver) {
    SceneObject& box = Wall("keeper", {0, 0, 0}, {1, 1, 1});
    box.SetTag("Goleiro");
    if (GetParam().dynamic) {
        RigidBody& rb = box.AddComponent<RigidBody>();
        // Against 70 kg the 0.45 kg ball hardly moves the box: 4.5 kg·m/s shared by 70.45 kg gives
        // about 0.06 m/s.
        rb.SetMass(70);
        rb.SetUseGravity(false);
    }
    auto& boxRec = box.AddComponent<Recorder>();
    SceneObject& ball = Ball("ball", {0, 0, 3});
    ball.SetTag("Bola");
    auto& ballRec = ball.AddComponent<Recorder>();
    Body(ball).SetVelocity({0, 0, -10});

    // The ball's surface has 2.39 m to go to the face at z = 0.5, about 12 steps at 0.2 m each.
    // The rest of the steps would reveal a repeated event.
    FixedSteps(30);
    // ASSERT rather than EXPECT, because the entries are indexed right below and an empty list
    // would be read out of bounds.
    ASSERT_EQ(boxRec.hits.size(), 1u);
    ASSERT_EQ(ballRec.hits.size(), 1u);
    const auto& onBox = boxRec.hits[0];
    EXPECT_EQ(onBox.other, "ball");
    EXPECT_EQ(onBox.otherTag, "Bola");
    EXPECT_EQ(onBox.collider, ball.GetComponent<Collider>());
    ASSERT_FALSE(onBox.contacts.empty());
    // The ball struck the box's +z face from larger z: on the box's side the
    // normal points from the ball toward the box.
    EXPECT_LT(onBox.contacts[0].normal.z, -0.9f);
    EXPECT_NEAR(onBox.contacts[0].point.z, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(onBox.relativeVelocity), 10.0f, 0.05f);
    // Relative velocity is the other object's minus the receiver's, so on the box's side it has
    // the sign of the ball's motion.
    EXPECT_LT(onBox.relativeVelocity.z, 0.0f) << "the ball's velocity relative to the box";
    ASSERT_FALSE(ballRec.hits[0].contacts.empty());
    EXPECT_GT(ballRec.hits[0].contacts[0].normal.z, 0.9f);
    EXPECT_EQ(ballRec.hits[0].otherTag, "Goleiro");
    EXPECT_NEAR(glm::length(ballRec.hits[0].relativeVelocity), 10.0f, 0.05f);

    // Resting against the box (no bounce, no gravity): still the one event.
    Body(ball).SetVelocity({0, 0, -0.01f});
    FixedSteps(30);
    EXPECT_EQ(boxRec.hits.size(), 1u);
    // Away and back: a new touch.
    Body(ball).SetVelocity({0, 0, 5});
    // Stops the drift left by the first strike, so the ball's moves away and back are measured
    // against a box at rest.
    if (GetParam().dynamic) Body(box).SetVelocity({0, 0, 0});
    FixedSteps(20);
    Body(ball).SetVelocity({0, 0, -5});
    // The ball left for 0.4 s at 5 m/s, about 2 m; 40 steps back at the same speed are twice what
    // it needs.
    FixedSteps(40);
    EXPECT_EQ(boxRec.hits.size(), 2u);
    EXPECT_EQ(ballRec.hits.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(All, BallStrikesBox,
                         ::testing::Values(TargetCase{"StaticBox", false}, TargetCase{"DynamicBox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ContactWithAChildColliderGoesToTheBodyAndNamesThatCollider) {
    // A keeper: body on the root, colliders on children (hands, spine).
    SceneObject& keeper = SceneObject::Create("keeper");
    RigidBody& rb = keeper.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    rb.SetMass(70);
    // The ball strikes 3 m off the root; without this the blow would spin the keeper and carry the
    // hand around.
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto& keeperRec = keeper.AddComponent<Recorder>();
    SceneObject& spine = SceneObject::Create("spine", &keeper);
    spine.AddComponent<CapsuleCollider>();
    SceneObject& hand = SceneObject::Create("hand", &keeper);
    hand.transform().SetLocalPosition({3, 0, 0});
    auto& handCollider = hand.AddComponent<SphereCollider>();
    handCollider.SetRadius(0.2f);
    auto& handRec = hand.AddComponent<Recorder>();

    // Aimed along x = 3, so that only the hand can be struck and not the spine at x = 0.
    SceneObject& ball = Ball("ball", {3, 0, 3});
    auto& ballRec = ball.AddComponent<Recorder>();
    Body(ball).SetVelocity({0, 0, -10});
    FixedSteps(30);
    ASSERT_EQ(keeperRec.hits.size(), 1u);
    EXPECT_TRUE(handRec.hits.empty()) << "collision events go to the body's object";
    ASSERT_EQ(ballRec.hits.size(), 1u);
    // The two fields answer different questions: the collider is the child that was touched, the
    // name is that of the object holding the body.
    EXPECT_EQ(ballRec.hits[0].collider, &handCollider);
    EXPECT_EQ(ballRec.hits[0].other, "keeper");
    ASSERT_FALSE(keeperRec.hits[0].contacts.empty());
    EXPECT_EQ(keeperRec.hits[0].contacts[0].thisCollider, &handCollider);

    // The hand moved by code relative to the body: the body's shape follows.
    hand.transform().SetLocalPosition({-3, 0, 0});
    RaycastHit hit;
    // No step runs between moving the hand and casting, so the query itself must see the new
    // place.
    ASSERT_TRUE(Physics::Raycast(Ray{{-3, 0, 10}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.collider, &handCollider);
    // Compared with the hand's current z and not a constant, since the blow has set the keeper
    // drifting.
    EXPECT_NEAR(hit.point.z, hand.transform().position().z + 0.2f, 0.01f);
}

TEST_F(PhysicsFixture, TriggerFiresOnEnterOnlyAndLetsTheBallThrough) {
    SceneObject& trig = Wall("coconut tree", {0, 0, 0}, {2, 2, 2});
    trig.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& trigRec = trig.AddComponent<Recorder>();
    SceneObject& ball = Ball("ball", {0, 0, 3});
    auto& ballRec = ball.AddComponent<Recorder>();
    Body(ball).SetVelocity({0, 0, -3});  // inside for about 0.7 s

    // 100 steps at 3 m/s carry the ball from z = 3 to about -3, so it goes in and comes out on the
    // far side. Many steps pass while it is inside, and none may add an event.
    FixedSteps(100);
    ASSERT_EQ(trigRec.triggers.size(), 1u);
    EXPECT_EQ(trigRec.triggers[0], ball.GetComponent<Collider>());
    ASSERT_EQ(ballRec.triggers.size(), 1u);
    EXPECT_EQ(ballRec.triggers[0], trig.GetComponent<Collider>());
    EXPECT_TRUE(trigRec.hits.empty());
    EXPECT_TRUE(ballRec.hits.empty());
    EXPECT_LT(ball.transform().position().z, -2.0f) << "a trigger never stops a body";
    EXPECT_NEAR(Body(ball).velocity().z, -3.0f, 1e-4f);

    // Coming back in is a new entry.
    Body(ball).SetVelocity({0, 0, 3});
    // From about -3 the ball covers 3.6 m and ends inside the trigger, after a single new entry.
    FixedSteps(60);
    EXPECT_EQ(trigRec.triggers.size(), 2u);

    // Rays pass through triggers.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0.5f, 10}, {0, 0, -1}}, hit));
}

TEST_F(PhysicsFixture, HandlerThatDestroysTheTriggerStopsFurtherEvents) {
    // Static because a class defined inside a function cannot use that function's ordinary locals.
    // The count is reset below, since statics outlive a repeated run of the test.
    static int count;
    static std::size_t objectsAfterDestroy;
    count = 0;
    struct SelfDestroying : Component {
        void OnTriggerEnter(Collider&) override {
            ++count;
            SceneObject::Destroy(sceneObject());
            // Read inside the handler, straight after the destroy, so the count shows whether
            // removal waits for the end of the step.
            objectsAfterDestroy = PhysicsWorld::Get().ObjectCount();
        }
    };
    SceneObject& trig = Wall("trigger", {0, 0, 0}, {2, 2, 2});
    trig.GetComponent<BoxCollider>()->SetTrigger(true);
    trig.AddComponent<SelfDestroying>();
    // The two balls mirror each other about x = 0 with equal depth and speed, so they reach the
    // trigger in the same step.
    Ball("ball1", {0.5f, 0, 3}).GetComponent<RigidBody>()->SetVelocity({0, 0, -10});
    Ball("ball2", {-0.5f, 0, 3}).GetComponent<RigidBody>()->SetVelocity({0, 0, -10});
    // One step before counting, with the balls still well short of the trigger, so that the count
    // is taken from a running world.
    FixedSteps(1);
    const std::size_t before = World().ObjectCount();
    // Stops in the step that fires the handler; the limit of 30 keeps the test from hanging if it
    // never does.
    for (int i = 0; i < 30 && count == 0; ++i) driver.Step(1, 0.02);
    // Gives a second event that was merely delayed the chance to appear.
    driver.Step(5, 0.02);
    EXPECT_EQ(count, 1) << "both balls entered in the same step; the second event is dropped";
    EXPECT_EQ(objectsAfterDestroy, before - 1) << "the trigger left the world at once";
}

TEST_F(PhysicsFixture, KinematicBodyMovedThroughATriggerEntersItOnce) {
    SceneObject& trig = Wall("ship", {0, 0, 0}, {2, 2, 2});
    trig.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& trigRec = trig.AddComponent<Recorder>();
    SceneObject& mover = Ball("cannonball", {0, 0, 5}, 0.3f);
    Body(mover).SetKinematic(true);
    auto& moverRec = mover.AddComponent<Recorder>();
    for (int i = 0; i < 50; ++i) {
        // Each target is built from the position the previous step left, so the step in between
        // must have applied the move. 50 moves of 0.2 m lead from z = 5 to -5.
        Body(mover).MovePosition(mover.transform().position() + glm::vec3(0, 0, -0.2f));
        FixedSteps(1);
    }
    EXPECT_NEAR(mover.transform().position().z, -5.0f, 1e-3f);
    EXPECT_EQ(trigRec.triggers.size(), 1u);
    EXPECT_EQ(moverRec.triggers.size(), 1u);
}

struct FastCase {
    const char* name;
    float radius;
    float bounciness;
    float speed = 25.0f;
};

// At 25 m/s a ball moves 0.5 m per step, more than the wall and the ball's diameter together, so
// testing only the end positions could miss the wall altogether.
class FastBall : public PhysicsFixture, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBall, DoesNotPassAThinWallAndKeepsItsBounce) {
    const FastCase& c = GetParam();
    // Several lanes side by side, each ball starting at another distance, so
    // that the wall falls at every phase of a fixed step's travel (0.5 m).
    constexpr int kLanes = 5;
    std::vector<SceneObject*> balls;
    std::vector<Recorder*> walls;
    for (int i = 0; i < kLanes; ++i) {
        // Lanes are 10 m apart and walls 4 m wide, so no ball can reach a neighbour's wall.
        const float x = 10.0f * static_cast<float>(i);
        SceneObject& wall = Wall("wall", {x, 0, 0}, {4, 4, 0.1f});
        wall.GetComponent<Collider>()->SetBounciness(c.bounciness);
        walls.push_back(&wall.AddComponent<Recorder>());
        SceneObject& ball = Ball("ball", {x, 0, 3.0f + 0.1f * static_cast<float>(i)}, c.radius);
        ball.GetComponent<Collider>()->SetBounciness(c.bounciness);
        Body(ball).SetVelocity({0, 0, -c.speed});
        balls.push_back(&ball);
    }
    // The farthest ball starts at z = 3.4 and needs under 0.14 s at 25 m/s; 0.3 s leaves time to
    // bounce and be seen moving away.
    FixedSteps(15);
    for (int i = 0; i < kLanes; ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        // 0.05 is the wall's face on the ball's side, so even a ball stuck within the wall fails.
        EXPECT_GT(balls[i]->transform().position().z, 0.05f) << "passed through the wall";
        ASSERT_EQ(walls[i]->hits.size(), 1u);
        // The event must carry the speed of the approach, not what is left after the bounce.
        EXPECT_NEAR(glm::length(walls[i]->hits[0].relativeVelocity), c.speed, 0.1f);
        // Bounciness 0.8 on both: the ball leaves at 0.8 × 25 = 20 m/s.
        EXPECT_NEAR(Body(*balls[i]).velocity().z, c.speed * c.bounciness, c.speed * c.bounciness * 0.1f + 0.05f);
    }
}

// SmallDead expects no rebound, which leaves only the fixed 0.05 of the tolerance. SmallAt40
// overrides the default speed and expects 0.8 × 40 = 32 m/s, give or take 3.25.
INSTANTIATE_TEST_SUITE_P(All, FastBall,
                         ::testing::Values(FastCase{"SmallBouncy", 0.11f, 0.8f}, FastCase{"LargeBouncy", 0.2f, 0.8f},
                                           FastCase{"SmallDead", 0.11f, 0.0f},
                                           FastCase{"SmallAt40", 0.11f, 0.8f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LandingCase {
    const char* name;
    bool compound;  // centre of mass off the collider: Bullet gets a compound shape
};

class FallingBall : public PhysicsFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(FallingBall, LandsOnceAndRests) {
    // Centre at -0.5 and height 1 put the top at y = 0, so a resting ball's centre is at its
    // radius, 0.11.
    SceneObject& ground = Wall("sand", {0, -0.5f, 0}, {20, 1, 20});
    ground.SetTag("Areia");
    auto& groundRec = ground.AddComponent<Recorder>();
    SceneObject& ball = Ball("ball", {0, 2, 0}, 0.11f, 0.45f, true);
    if (GetParam().compound) Body(ball).SetCenterOfMass({0, -0.01f, 0});
    // The fall of 1.89 m takes well under a second in normal gravity; the remaining time is for
    // settling, during which the resting contact must not raise a second event.
    driver.StepSeconds(3);
    EXPECT_EQ(groundRec.hits.size(), 1u);
    EXPECT_NEAR(ball.transform().position().y, 0.11f, 0.02f);
    EXPECT_NEAR(glm::length(Body(ball).velocity()), 0.0f, 0.05f);
    // The count check above does not end the test when it fails, so this guards the indexing
    // below.
    ASSERT_FALSE(groundRec.hits.empty());
    EXPECT_LT(groundRec.hits[0].contacts[0].normal.y, -0.9f) << "from the ball (above) toward the ground";
}

INSTANTIATE_TEST_SUITE_P(All, FallingBall,
                         ::testing::Values(LandingCase{"OwnShape", false}, LandingCase{"Compound", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
