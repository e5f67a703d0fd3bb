// Objects join and leave the world with their activity; bounds.
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

// Tells whether the nearest collider along the ray belongs to an object of this name. False can
// mean either no hit or a hit on something else, so the tests often put a second object behind the
// first and ask for that one.
bool HitsName(const Ray& r, const std::string& name) {
    RaycastHit hit;
    // The order matters: hit.collider is read after the ray has reported a hit, since before that
    // there is no collider to ask.
    return Physics::Raycast(r, hit) && hit.collider->sceneObject().name() == name;
}

// Runs straight down the y axis from a height of 10, so an object is found when its shape covers x
// = 0, z = 0.
const Ray kDown{{0, 10, 0}, {0, -1, 0}};

TEST_F(PhysicsFixture, DeactivatedAndDestroyedObjectsLeaveTheWorldAtOnce) {
    SceneObject& box = Wall("box", {0, 0, 0}, {1, 1, 1});
    // Lies below the box on the same ray, so a missing box shows as a hit on the floor and not
    // merely as no hit.
    SceneObject& floor = Wall("floor", {0, -5, 0}, {10, 1, 10});
    (void)floor;
    EXPECT_TRUE(HitsName(kDown, "box"));
    box.SetActive(false);
    EXPECT_TRUE(HitsName(kDown, "floor")) << "same frame";
    box.SetActive(true);
    EXPECT_TRUE(HitsName(kDown, "box"));
    // The object stays active here; switching off the collider alone must have the same effect on
    // the ray.
    box.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_TRUE(HitsName(kDown, "floor"));
    box.GetComponent<Collider>()->SetEnabled(true);
    SceneObject::Destroy(box);
    // The ray is cast before a frame has run, so leaving the world may not wait for the object's
    // actual removal.
    EXPECT_TRUE(HitsName(kDown, "floor")) << "before the end of the frame";
    driver.Step();
    EXPECT_TRUE(HitsName(kDown, "floor"));
}

TEST_F(PhysicsFixture, DeactivatedBodyStopsAndKeepsNoContacts) {
    SceneObject& ground = Wall("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundRec = ground.AddComponent<Recorder>();
    SceneObject& ball = Ball("ball", {0, 1, 0}, 0.2f, 1.0f, true);
    // A tenth of a second: the ball has 0.8 m to fall, which takes about 0.4 s, so it is still in
    // the air when it is switched off.
    FixedSteps(5);
    ball.SetActive(false);
    const glm::vec3 p = ball.transform().position();
    // 1.2 s is ample time to land, so an unchanged position and an empty record show that the ball
    // was not simulated.
    FixedSteps(60);
    EXPECT_EQ(ball.transform().position(), p);
    EXPECT_TRUE(groundRec.hits.empty());
    const std::size_t count = World().ObjectCount();
    // The ground is the one object left; the inactive ball is taken out of the world, not just
    // skipped.
    EXPECT_EQ(count, 1u);
    // Back in: it goes on falling from where it was and lands.
    ball.SetActive(true);
    FixedSteps(60);
    EXPECT_EQ(groundRec.hits.size(), 1u);
}

TEST_F(PhysicsFixture, CopiesOfATemplateJoinTheWorldAndTheTemplateDoesNot) {
    SceneObject& tmpl = SceneObject::CreateTemplate("coconut");
    tmpl.AddComponent<SphereCollider>().SetRadius(0.3f);
    RigidBody& rb = tmpl.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    // The template has a collider and a body and sits on the ray's line unless moved, yet it must
    // not be found.
    EXPECT_FALSE(HitsName(kDown, "coconut"));
    SceneObject& copy = SceneObject::Instantiate(tmpl, glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDown, hit));
    // Pointer equality proves that the copy has a collider of its own and that the hit does not
    // lead back to the template.
    EXPECT_EQ(hit.collider, copy.GetComponent<Collider>());
    // Centre at 2 plus the radius 0.3 set on the template, so the setting was carried over.
    EXPECT_NEAR(hit.point.y, 2.3f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), copy.GetComponent<RigidBody>());
    copy.GetComponent<RigidBody>()->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    FixedSteps(1);
    EXPECT_NEAR(copy.transform().position().z, 0.02f, 1e-4f);
    EXPECT_EQ(World().ObjectCount(), 1u);
}

TEST_F(PhysicsFixture, RaycastNearestHitAndLength) {
    // Added before the nearer wall, so the order of adding cannot decide which one is reported.
    Wall("far", {0, 0, -10}, {2, 2, 2});
    Wall("near", {0, 0, -4}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "near");
    // The near wall is 2 deep around z = -4, so its front face is at -3. The limit of 2.5 below
    // therefore ends short of it.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit, 2.5f));
    // Nothing stands on this side yet; the backdrop is added further down, after this check.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit)) << "no direction";
    // Far away still counts: "unlimited" length.
    Wall("backdrop", {0, 0, 2000}, {100, 100, 1});
    EXPECT_TRUE(HitsName(Ray{{0, 0, 0}, {0, 0, 1}}, "backdrop"));
}

TEST_F(PhysicsFixture, StaticColliderMovedByCodeIsFollowed) {
    SceneObject& box = Wall("box", {5, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(HitsName(kDown, "box"));
    box.transform().SetPosition({0, 0, 0});
    // No step has run since the move, so the ray query has to see the new pose by itself.
    EXPECT_TRUE(HitsName(kDown, "box"));
    box.transform().SetLocalScale({1, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDown, hit));
    // A height of 1 scaled by 4 reaches 2 above the centre.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "scale reaches the shape";
}

// A static collider deep under parents is followed when any link of its
// chain is written, by any setter, or when it gets another parent; links
// left alone since the last step are not compared, and a write of the same
// values is no move.
struct ChainMove {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing; they
    // receive the whole scene as arguments and leave unnamed what they do not use.
    void (*move)(SceneObject& top, SceneObject& middle, SceneObject& box, SceneObject& other);
    bool moved;  // to the origin, under the ray
};
// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const ChainMove& m, std::ostream* os) { *os << m.name; }

class ChainMoves : public PhysicsFixture, public ::testing::WithParamInterface<ChainMove> {};

TEST_P(ChainMoves, AreFollowedFromAnyLink) {
    SceneObject& top = SceneObject::Create("top");
    top.transform().SetPosition({5, 0, 0});
    SceneObject& middle = SceneObject::Create("middle", &top);
    SceneObject& box = Wall("box", {0, 0, 0}, {1, 1, 1});
    // With false the box keeps its local values and not its world pose, so it lands on the
    // middle's origin at x = 5, away from the ray.
    box.SetParent(&middle, false);
    SceneObject& other = SceneObject::Create("other");
    // Lets the chain settle first, so that the move below is a change against poses the world has
    // already taken in.
    FixedSteps(2);
    ASSERT_FALSE(HitsName(kDown, "box"));
    GetParam().move(top, middle, box, other);
    FixedSteps(1);
    EXPECT_EQ(GetParam().moved, HitsName(kDown, "box"));
    // A second step with no further write: the collider must not slip back to an older pose.
    FixedSteps(1);
    EXPECT_EQ(GetParam().moved, HitsName(kDown, "box")) << "and stays";
}

INSTANTIATE_TEST_SUITE_P(
    All, ChainMoves,
    ::testing::Values(
        ChainMove{"TopWorld", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) { t.transform().SetPosition({0, 0, 0}); }, true},
        ChainMove{"TopLocal", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) { t.transform().SetLocalPosition({0, 0, 0}); }, true},
        ChainMove{"TopTurned", [](SceneObject& t, SceneObject& m, SceneObject&, SceneObject&) {
                      m.transform().SetLocalPosition({0, 0, 5});
                      t.transform().SetLocalEulerAngles({0, 90, 0});  // the middle's +z turns to +x, behind the top
                      // Top at -5 plus the turned offset of +5 puts the box at x = 0. Missing any
                      // one of the three writes would leave it off the ray.
                      t.transform().SetLocalPosition({-5, 0, 0});
                  }, true},
        ChainMove{"MiddleRotation", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
                      m.transform().SetLocalPosition({0, 0, -5});
                      // Turns the middle about its own origin, where the box sits, so the box
                      // stays at (5, 0, -5) and the ray misses it.
                      m.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
                  }, false},
        ChainMove{"MiddleScaled", [](SceneObject&, SceneObject& m, SceneObject& b, SceneObject&) {
                      // This write alone would bring the box to 5 - 5 = 0, under the ray. The
                      // scale then doubles the offset and the box ends at -5, so a scale that went
                      // unnoticed would show as a hit.
                      b.transform().SetLocalPosition({-5, 0, 0});
                      m.transform().SetLocalScale({2, 1, 1});  // -10 from the top: past the origin
                  }, false},
        ChainMove{"BoxWorld", [](SceneObject&, SceneObject&, SceneObject& b, SceneObject&) { b.transform().SetPosition({0, 0, 0}); }, true},
        ChainMove{"BoxLocal", [](SceneObject&, SceneObject&, SceneObject& b, SceneObject&) { b.transform().SetLocalPosition({-5, 0, 0}); }, true},
        ChainMove{"NewParent", [](SceneObject&, SceneObject&, SceneObject& b, SceneObject& o) { b.SetParent(&o, false); }, true},
        ChainMove{"SameValues", [](SceneObject& t, SceneObject& m, SceneObject& b, SceneObject&) {
                      // Writes that change no value, on three links of the chain and through three
                      // different setters.
                      t.transform().SetPosition({5, 0, 0});
                      m.transform().SetLocalRotation(m.transform().localRotation());
                      b.transform().SetLocalScale(b.transform().localScale());
                  }, false},
        ChainMove{"AwayAndBack", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) {
                      // Both writes fall between two steps, so the pose at the next step is the
                      // one the world already had.
                      t.transform().SetPosition({0, 0, 0});
                      t.transform().SetPosition({5, 0, 0});
                  }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoundsCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 scale;
    // Half sizes along the world axes, measured from the centre.
    glm::vec3 expectedExtents;
};

class BoxBounds : public PhysicsFixture, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoxBounds, WorldAxisAlignedBox) {
    const BoundsCase& c = GetParam();
    SceneObject& o = SceneObject::Create("goal");
    o.transform().SetPosition({1, 2, 3});
    o.transform().SetEulerAngles(c.euler);
    o.transform().SetLocalScale(c.scale);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({2, 1, 4});
    // Read straight after the setters, with no step in between, so the bounds must come from the
    // current transform and size.
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.extents[i], c.expectedExtents[i], 1e-4f) << c.name << " axis " << i;
    EXPECT_TRUE(b.Contains(b.center));
    // The corner itself counts as inside; one hundredth beyond it does not.
    EXPECT_TRUE(b.Contains(b.max()));
    EXPECT_FALSE(b.Contains(b.max() + glm::vec3(0, 0, 0.01f)));
}

// The box's half sizes are 1, 0.5 and 2. Scaling multiplies them axis by axis, a yaw of 90 degrees
// swaps x and z, and at 45 degrees both become (1 + 2) × cos 45° = 1.5 × √2 ≈ 2.12.
INSTANTIATE_TEST_SUITE_P(
    All, BoxBounds,
    ::testing::Values(BoundsCase{"Plain", {0, 0, 0}, {1, 1, 1}, {1, 0.5f, 2}},
                      BoundsCase{"Scaled", {0, 0, 0}, {2, 3, 0.5f}, {2, 1.5f, 1}},
                      BoundsCase{"Yawed90", {0, 90, 0}, {1, 1, 1}, {2, 0.5f, 1}},
                      BoundsCase{"Yawed45", {0, 45, 0}, {1, 1, 1}, {1.5f * glm::root_two<float>(), 0.5f,
                                                                     1.5f * glm::root_two<float>()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, SphereAndCapsuleBounds) {
    SceneObject& o = SceneObject::Create("o");
    o.transform().SetPosition({0, 1, 0});
    auto& s = o.AddComponent<SphereCollider>();
    s.SetRadius(0.5f);
    s.SetCenter({0, 1, 0});
    // The object's height of 1 plus the collider's own centre offset of 1.
    EXPECT_NEAR(s.bounds().center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(s.bounds().extents.x, 0.5f, 1e-5f);
    SceneObject& p = SceneObject::Create("p");
    p.transform().SetEulerAngles({0, 0, 90});  // rolled: the capsule's y axis lies along x
    auto& c = p.AddComponent<CapsuleCollider>();
    c.SetRadius(0.25f);
    c.SetHeight(2);
    // Half of the height 2, so the height includes the round caps; if they were added on top, this
    // would be 1.25.
    EXPECT_NEAR(c.bounds().extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(c.bounds().extents.y, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsFixture, PoseThatIsNotANumberIsIgnoredWithOneLogLine) {
    SceneObject& box = Wall("box", {0, 0, 0}, {1, 1, 1});
    SceneObject& ball = Ball("ball", {0, 3, 0}, 0.2f, 1.0f, true);
    FixedSteps(1);
    box.transform().SetPosition({std::nanf(""), 0, 0});
    // Infinity is refused like NaN and reported with the same words.
    ball.transform().SetPosition({0, std::numeric_limits<float>::infinity(), 0});
    // Several steps with the bad poses still in place, so a message repeated at each step would
    // show up in the count below.
    FixedSteps(3);
    box.transform().SetPosition({0, 0, 0});
    RaycastHit hit;
    // Any hit will do, since the ball may also be on the ray. What matters is that the bad poses
    // have not spoiled later queries.
    EXPECT_TRUE(Physics::Raycast(kDown, hit)) << "the world goes on";
    int lines = 0;
    for (const auto& l : driver.LogLines())
        if (l.find("not a number") != std::string::npos) ++lines;
    // One line for the box and one for the ball.
    EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace physics_test
