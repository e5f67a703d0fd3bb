// The camera's projection and rays, and pointer presses routed to colliders.
#include "PhysicsFixture.h"
#include "platform/core/Application.h"
#include "platform/core/EngineModule.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PointerEvents.h"
#include "platform/render/Camera.h"

namespace physics_test {
namespace {

struct ViewCase {
    const char* name;
    glm::vec3 cameraPos;
    glm::vec3 cameraEuler;
    glm::vec3 boxPos;
};

class CameraRays : public PhysicsFixture, public ::testing::WithParamInterface<ViewCase> {};

// Goes from world to screen and back: the box centre is projected to a pixel, a ray is cast
// through that pixel, and the point it hits is projected again. An error in either direction, or a
// mismatch between the two, breaks one of the checks.
TEST_P(CameraRays, RayThroughTheProjectedPointHitsTheBox) {
    const ViewCase& c = GetParam();
    SceneObject& camObj = SceneObject::Create("cam");
    camObj.transform().SetPosition(c.cameraPos);
    camObj.transform().SetEulerAngles(c.cameraEuler);
    Camera& cam = camObj.AddComponent<Camera>();
    SceneObject& box = Wall("box", c.boxPos, {0.6f, 0.6f, 0.6f});

    // The point must fall inside the 1280 by 800 screen, or the ray would test a view the camera
    // does not show.
    const glm::vec3 s = cam.WorldToScreenPoint(c.boxPos);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, 1280.0f);
    EXPECT_GT(s.y, 0.0f);
    EXPECT_LT(s.y, 800.0f);
    const glm::vec3 toBox = c.boxPos - c.cameraPos;
    // Depth is not distance. In LookingForward the box lies at (2, -0.5, 10) from the camera, so z
    // is 10 while the distance is about 10.2.
    EXPECT_NEAR(s.z, glm::dot(toBox, camObj.transform().forward()), 1e-3f) << "z is the depth along the view";

    const Ray ray = cam.ScreenPointToRay(glm::vec2(s));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, box.GetComponent<Collider>());
    // The hit point lies on the box's surface, where rounding could put it on either side. A
    // millimetre further along the ray is inside.
    EXPECT_TRUE(box.GetComponent<Collider>()->bounds().Contains(hit.point + ray.direction * 1e-3f));
    // Back to the screen: the same pixel, within one.
    const glm::vec3 back = cam.WorldToScreenPoint(hit.point);
    // The hit is on the near side of the box, not at its centre, but every point of the ray
    // projects to the same pixel.
    EXPECT_NEAR(back.x, s.x, 1.0f);
    EXPECT_NEAR(back.y, s.y, 1.0f);
    // Measured from the ray's origin, which is on the near plane and not at the camera's position.
    EXPECT_NEAR(hit.distance, glm::distance(ray.origin, hit.point), 1e-3f);
    EXPECT_GT(glm::dot(hit.normal, -ray.direction), 0.0f) << "the normal faces the ray";
}

// The rows cover no rotation, a half turn with a slight pitch, and all three angles at once, where
// a wrong order of rotations would show.
INSTANTIATE_TEST_SUITE_P(All, CameraRays,
                         ::testing::Values(ViewCase{"LookingForward", {0, 1, -10}, {0, 0, 0}, {2, 0.5f, 0}},
                                           ViewCase{"MatchCameraYawed180", {0, 1.5f, 20}, {8, 180, 0}, {-3, 1, 0}},
                                           ViewCase{"TiltedAndRolled", {1, 4, -6}, {20, 10, 5}, {0, 0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A half turn about y makes the camera look along -z and swings its right side to world -x. So x =
// -1 lands right of the middle column, 640, and a higher point gets a larger screen y: pixels
// count up from the bottom.
TEST_F(PhysicsFixture, MatchCameraScreenRightIsWorldMinusX) {
    SceneObject& camObj = SceneObject::Create("cam");
    camObj.transform().SetPosition({0, 1, 10});
    camObj.transform().SetEulerAngles({0, 180, 0});
    Camera& cam = camObj.AddComponent<Camera>();
    EXPECT_GT(cam.WorldToScreenPoint({-1, 1, 0}).x, 640.0f);
    EXPECT_LT(cam.WorldToScreenPoint({1, 1, 0}).x, 640.0f);
    EXPECT_GT(cam.WorldToScreenPoint({0, 2, 0}).y, 400.0f);
    // The centre of the screen lies on the view axis.
    const Ray r = cam.ScreenPointToRay(glm::vec2(640, 400));
    EXPECT_NEAR(r.direction.z, -1.0f, 1e-5f);
    // The camera sits at z = 10 and looks toward -z, so the near plane is at 10 minus its
    // distance.
    EXPECT_NEAR(r.origin.z, 10.0f - cam.nearClipPlane(), 1e-5f);
    // A point ahead at a known depth round-trips.
    const glm::vec3 w = cam.ScreenToWorldPoint({100, 700, 7});
    const glm::vec3 s = cam.WorldToScreenPoint(w);
    EXPECT_NEAR(s.x, 100.0f, 0.01f);
    EXPECT_NEAR(s.y, 700.0f, 0.01f);
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);
}

TEST_F(PhysicsFixture, AspectFollowsTheScreen) {
    Camera& cam = SceneObject::Create("cam").AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 800.0f);
    Application::SetScreenSize(800, 800);  // as the backend reports a resize
    // The camera was not touched after the resize, so the aspect must follow the screen's current
    // size.
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    // 45° off the axis at a 90° field of view lands on the screen's edge.
    cam.SetFieldOfView(90);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 5}).y, 800.0f, 0.01f);
}

// Each way of taking the tagged camera out is tried alone: object inactive, component disabled,
// object destroyed. It is restored in between, so every fallback to the untagged camera has a
// single cause. No step runs in between, so each change must count at once.
TEST_F(PhysicsFixture, MainCameraPrefersTheTaggedOneThenTheFirstActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& a = SceneObject::Create("a");
    Camera& ca = a.AddComponent<Camera>();
    SceneObject& b = SceneObject::Create("b");
    b.SetTag("MainCamera");
    Camera& cb = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cb);
    b.SetActive(false);
    EXPECT_EQ(Camera::main(), &ca);
    b.SetActive(true);
    cb.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &ca);
    cb.SetEnabled(true);
    SceneObject::Destroy(b);
    EXPECT_EQ(Camera::main(), &ca);
}

// The camera at z = 10 looks toward -z, with the ball two metres ahead and the goal ten. The line
// of sight through the ball passes below the goal, and the one to (2, 1, 0) passes clear of the
// ball, so each aimed press has a single possible target.
class PointerFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        SceneObject& camObj = SceneObject::Create("cam");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition({0, 1, 10});
        camObj.transform().SetEulerAngles({0, 180, 0});
        cam = &camObj.AddComponent<Camera>();
        ball = &Ball("ball", {0, 0.2f, 8}, 0.2f);
        ballRec = &ball->AddComponent<Recorder>();
        SceneObject& goal = Wall("goal", {0, 1, 0}, {7, 2.5f, 0.2f});
        goalRec = &goal.AddComponent<Recorder>();
        // One frame runs before any input, so that the tests start from a scene that has already
        // been stepped.
        driver.Step();
    }
    // Drops the depth, since the pointer needs only the pixel.
    glm::vec2 ScreenOf(glm::vec3 p) const { return glm::vec2(cam->WorldToScreenPoint(p)); }

    Camera* cam = nullptr;
    SceneObject* ball = nullptr;
    Recorder* ballRec = nullptr;
    Recorder* goalRec = nullptr;
};

// The object that took the press owns the release, wherever the pointer is by then. The goal under
// the pointer hears neither half.
TEST_F(PointerFixture, ReleaseElsewhereGoesToThePressedObject) {
    driver.input().PointerDown(ScreenOf(ball->transform().position()));
    driver.Step();
    EXPECT_EQ(ballRec->downs, 1);
    EXPECT_EQ(ballRec->ups, 0);
    driver.input().PointerMove(ScreenOf({2, 1, 0}));
    driver.Step();
    driver.input().PointerUp(ScreenOf({2, 1, 0}));  // over the goal
    driver.Step();
    EXPECT_EQ(ballRec->ups, 1);
    EXPECT_EQ(goalRec->downs + goalRec->ups, 0);
    // Further frames without input must not deliver the release again.
    driver.Step(3);
    EXPECT_EQ(ballRec->ups, 1) << "one release per press";
}

TEST_F(PointerFixture, PressOffTheBallGoesToWhatIsHitOrNothing) {
    // Press and release arrive within one frame, and both must still be delivered.
    driver.input().PointerDown(ScreenOf({2, 1, 0}));
    driver.input().PointerUp(ScreenOf({2, 1, 0}));
    driver.Step();
    EXPECT_EQ(goalRec->downs, 1);
    EXPECT_EQ(goalRec->ups, 1);
    // Nothing is under this pixel, so the press has no owner. The release over the ball then
    // belongs to nobody: the ball must not get an up without a down.
    driver.input().PointerDown({5, 795});  // sky
    driver.Step();
    driver.input().PointerUp(ScreenOf(ball->transform().position()));
    driver.Step();
    EXPECT_EQ(ballRec->downs + ballRec->ups, 0);
    EXPECT_EQ(goalRec->downs, 1);
}

TEST_F(PointerFixture, ReleaseIsNotSentToAnObjectDeactivatedMeanwhile) {
    driver.input().PointerDown(ScreenOf(ball->transform().position()));
    driver.Step();
    ball->SetActive(false);
    driver.input().PointerUp({10, 10});
    driver.Step();
    EXPECT_EQ(ballRec->ups, 0);
    // Reactivating shows that the release was dropped for good and not held back until the object
    // returned.
    ball->SetActive(true);
    driver.Step(2);
    EXPECT_EQ(ballRec->ups, 0);
}

// Stands in for an interface that takes every pointer event. The test using it needs it to run
// before presses are routed to colliders.
struct Swallower : EngineModule {
    int order() const override { return 10; }
    void Pointer(bool& consumed) override { consumed = true; }
};

TEST_F(PointerFixture, PressTakenByTheInterfaceDoesNotReachColliders) {
    // The returned module is not needed; the call is there to bring it into the engine.
    driver.engine().GetModule<Swallower>();
    driver.input().PointerDown(ScreenOf(ball->transform().position()));
    driver.input().PointerUp(ScreenOf(ball->transform().position()));
    driver.Step();
    EXPECT_EQ(ballRec->downs + ballRec->ups, 0);
}

TEST_F(PointerFixture, DisabledComponentsStillGetPressAndRelease) {
    // Disables the component only; the object stays active, unlike the case above where the whole
    // object is switched off and the release is lost.
    ballRec->SetEnabled(false);
    driver.input().PointerDown(ScreenOf(ball->transform().position()));
    driver.Step();
    driver.input().PointerUp({10, 10});
    driver.Step();
    EXPECT_EQ(ballRec->downs, 1);
    EXPECT_EQ(ballRec->ups, 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A rays-only collider: rays stop on it, bodies fly through it untouched and
// nobody hears of it, even with a body on an ancestor.
TEST_F(PhysicsFixture, RaysOnlyColliderStopsRaysAndNothingElse) {
    SceneObject& ball = Ball("ball", {0, 0, 0});
    auto& rec = ball.AddComponent<Recorder>();
    SceneObject& surface = Wall("surface", {0, 0, -2}, {4, 4, 0.1f});
    surface.GetComponent<Collider>()->SetRaysOnly(true);
    auto& surfaceRec = surface.AddComponent<Recorder>();
    SceneObject& child = SceneObject::Create("onBall", &ball);
    child.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
    child.GetComponent<Collider>()->SetRaysOnly(true);
    // The ball above it has a body, yet a rays-only collider must not attach to it, or it would
    // add to the ball's shape.
    EXPECT_EQ(child.GetComponent<Collider>()->attachedRigidbody(), nullptr);

    RaycastHit hit;
    // At x = 1 the ray misses the ball and its child and meets the surface's near face: -2 + 0.05
    // = -1.95.
    ASSERT_TRUE(Physics::Raycast({{1, 0, 5}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.collider, surface.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.z, -1.95f, 1e-3f);

    // 20 steps at 20 m/s cover about 8 m, well past the surface at z = -2.
    Body(ball).SetVelocity({0, 0, -20});
    FixedSteps(20);
    EXPECT_LT(ball.transform().position().z, -6.0f) << "the ball went through";
    EXPECT_NEAR(Body(ball).velocity().z, -20.0f, 0.5f);
    EXPECT_TRUE(rec.hits.empty());
    EXPECT_TRUE(rec.triggers.empty());
    EXPECT_TRUE(surfaceRec.hits.empty());

    // Back to a plain collider, the wall stops the ball again.
    surface.GetComponent<Collider>()->SetRaysOnly(false);
    ball.transform().SetPosition({0, 0, 0});
    Body(ball).SetVelocity({0, 0, -20});
    // The same flight as before, with only the flag changed. The recorder was empty until now, so
    // its single hit comes from this pass.
    FixedSteps(20);
    EXPECT_GT(ball.transform().position().z, -2.0f);
    EXPECT_EQ(rec.hits.size(), 1u);
}

}  // namespace
}  // namespace physics_test
