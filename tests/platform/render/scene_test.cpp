/*
 * Runs material, camera, scene list, light and particle code against an engine with no display,
 * with expected values worked out by hand. Each test holds a HeadlessDriver before it creates
 * scene objects, adds components to them, changes settings and reads the results back. Where time
 * matters, the driver's Step advances whole frames, 60 to the simulated second, so lifetimes and
 * motion do not depend on the wall clock. The particle tests share a fixture that sets up one
 * emitter with known ranges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {

int LiveRenderers() {
    int n = 0;
    // An entry may be null or belong to an inactive object, so the list's size alone would
    // overstate what is live.
    for (const auto& r : RenderScene::Get().renderers()) n += r && r->IsActiveAndEnabled();
    return n;
}

TEST(MeshRendererMaterial, OwnMaterialTouchesOneRenderer) {
    testing_support::HeadlessDriver d;
    auto sea = Material::Create({0, 0.4f, 0.8f, 1}, Texture::ValueNoise(32, 32, 4, glm::vec4(0), glm::vec4(1)));
    auto& a = SceneObject::Create("sea").AddComponent<MeshRenderer>();
    auto& b = SceneObject::Create("sea2").AddComponent<MeshRenderer>();
    a.mesh = b.mesh = Mesh::Plane();
    a.sharedMaterial = b.sharedMaterial = sea;

    // The first material() call replaces the renderer's shared material with a copy of its own.
    // Both additions must land on that copy: 0.3 + 0.3 gives 0.6, while a fresh copy of sea on
    // each call would end at 0.3.
    a.material().mainTextureOffset += glm::vec2(0.3f, 0.1f);
    a.material().mainTextureOffset += glm::vec2(0.3f, 0.1f);  // the same own copy both times
    EXPECT_TRUE(a.ownsMaterial());
    EXPECT_NE(a.sharedMaterial, sea);
    EXPECT_EQ(a.sharedMaterial->mainTexture, sea->mainTexture);
    EXPECT_NEAR(a.sharedMaterial->mainTextureOffset.x, 0.6f, 1e-6f);
    EXPECT_EQ(sea->mainTextureOffset, glm::vec2(0));
    EXPECT_EQ(b.sharedMaterial->mainTextureOffset, glm::vec2(0));
    // The offset is added without wrapping into 0..1: (0.5, 0.5) becomes (1.1, 0.7).
    EXPECT_EQ(a.sharedMaterial->TransformUv({0.5f, 0.5f}), glm::vec2(0.5f) + glm::vec2(0.6f, 0.2f));

    // A copy of a renderer with its own material gets its own on first use too.
    auto& copy = *SceneObject::Instantiate(a.sceneObject()).GetComponent<MeshRenderer>();
    EXPECT_FALSE(copy.ownsMaterial());
    copy.material().color = glm::vec4(1, 0, 0, 1);
    EXPECT_EQ(a.sharedMaterial->color, sea->color);

    auto& bare = SceneObject::Create("bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.material().color, glm::vec4(1));  // no material: a default one
}

// A least horizontal field of view widens a narrow screen's view and
// leaves wider screens as they are; the rays cast through the screen's
// edge follow the view drawn.
TEST(CameraFieldOfView, ANarrowScreenWidensTheViewToTheLeastWidth) {
    testing_support::HeadlessDriver d;
    auto& cam = SceneObject::Create("cam").AddComponent<Camera>();
    cam.SetFieldOfView(38);
    cam.SetMinHorizontalFieldOfView(30);
    const struct {
        const char* what;
        int w, h;
        // A negative value marks the case where the vertical field must stay at 38 and the
        // horizontal one need only exceed 30.
        float horizontal;  // degrees, at least 30
    } cases[] = {
        {"landscape 16:10 keeps its 38 degrees high", 1600, 1000, -1},
        {"portrait 9:16", 900, 1600, 30},
        {"portrait 9:20", 900, 2000, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.engine().SetScreenSize(c.w, c.h);
        const float aspect = static_cast<float>(c.w) / c.h;
        // Horizontal field from the vertical one: 2 * atan(tan(v / 2) * aspect). At 1600x1000, 38
        // degrees high gives about 57.7 across. At 900x1600 it would give only about 21.9, so the
        // camera must open to about 50.9 high to reach 30.
        const float h = glm::degrees(2 * std::atan(std::tan(glm::radians(cam.verticalFieldOfView()) / 2) * aspect));
        if (c.horizontal < 0) {
            EXPECT_FLOAT_EQ(cam.verticalFieldOfView(), 38);
            EXPECT_GT(h, 30);
        } else {
            EXPECT_NEAR(h, c.horizontal, 1e-3);
            EXPECT_GT(cam.verticalFieldOfView(), 38);
        }
        // The ray through the right edge leaves at half the horizontal field.
        const Ray r = cam.ViewportPointToRay({1.f, 0.5f});
        // The camera is unrotated and looks along +z with +x to its right, so atan2(x, z) is the
        // ray's angle from the view axis.
        EXPECT_NEAR(glm::degrees(std::atan2(r.direction.x, r.direction.z)), h / 2, 1e-2);
    }
    // NaN fails every ordered comparison, so a plain range check can miss it; it must read back as
    // 0.
    cam.SetMinHorizontalFieldOfView(std::nanf(""));
    EXPECT_EQ(cam.minHorizontalFieldOfView(), 0.f);
}

TEST(RenderSceneLists, RenderersAndLightsFollowActivity) {
    testing_support::HeadlessDriver d;
    auto& o = SceneObject::Create("rock");
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box({2, 2, 2});
    o.transform().SetPosition({10, 0, 0});
    glm::vec3 mn, mx;
    // A box with sides of 2 reaches 1 each way from its centre, so at x = 10 it spans 9 to 11.
    r.WorldBounds(mn, mx);
    EXPECT_EQ(mn, glm::vec3(9, -1, -1));
    EXPECT_EQ(mx, glm::vec3(11, 1, 1));
    EXPECT_EQ(LiveRenderers(), 1);
    o.SetActive(false);
    EXPECT_EQ(LiveRenderers(), 0);
    o.SetActive(true);
    r.SetEnabled(false);
    EXPECT_EQ(LiveRenderers(), 0);
    // Enabled again first, so that the zero after Destroy comes from the destruction and not from
    // the disabled component.
    r.SetEnabled(true);
    SceneObject::Destroy(o);
    EXPECT_EQ(LiveRenderers(), 0);
    // Destroy must end the renderer's activity at once; its list entry need only be gone after the
    // next frame.
    d.Step(1);
    EXPECT_TRUE(RenderScene::Get().renderers().empty());

    EXPECT_EQ(Light::sun(), nullptr);
    auto& sunObj = SceneObject::Create("sun");
    sunObj.transform().SetEulerAngles({90, 0, 0});  // pitched down: shines toward -y
    auto& sun = sunObj.AddComponent<Light>();
    EXPECT_EQ(Light::sun(), &sun);
    EXPECT_NEAR(sun.direction().y, -1.0f, 1e-5f);

    const glm::vec3 ambient = RenderSettings::ambientLight();
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.3f});
    EXPECT_EQ(RenderSettings::ambientLight(), glm::vec3(0.2f, 0.2f, 0.3f));
    d.Shutdown();
    // The first engine is shut down before this one starts, and the changed ambient light must not
    // carry over.
    testing_support::HeadlessDriver next;
    EXPECT_EQ(RenderSettings::ambientLight(), ambient);  // per engine
}

struct ParticleTest : ::testing::Test {
    // Being a member, the engine exists before SetUp creates the emitter in its scene.
    testing_support::HeadlessDriver d;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        auto& o = SceneObject::Create("smoke");
        o.transform().SetPosition({1, 2, 3});
        ps = &o.AddComponent<ParticleSystem>();
        ps->lifetimeMin = 1.0f;
        ps->lifetimeMax = 2.0f;
        ps->speedMin = 2.0f;
        ps->speedMax = 3.0f;
        ps->direction = {0, 0, 1};
        ps->spreadAngle = 15.0f;
        ps->startSize = 0.2f;
        ps->endSize = 1.0f;
        ps->startColor = {1, 1, 1, 1};
        ps->endColor = {1, 1, 1, 0};
    }
};

TEST_F(ParticleTest, EmitWithinTheConeAndDieAfterTheirLifetime) {
    // The emission direction (0, 0, 1) turns with the object, which is why the cone is measured
    // from +x below.
    ps->sceneObject().transform().SetEulerAngles({0, 90, 0});  // forward is now +x
    ps->Emit(200);
    ASSERT_EQ(ps->particleCount(), 200);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        // Rounding can push the ratio just past 1, where acos would return NaN.
        const float angle = glm::degrees(std::acos(std::clamp(p.velocity.x / speed, -1.0f, 1.0f)));
        EXPECT_LE(angle, 15.0f + 1e-2f);
        EXPECT_GE(p.lifetime, 1.0f);
        EXPECT_LE(p.lifetime, 2.0f);
    }
    // 59 frames are about 0.98 s, short of the least lifetime of 1 s; the 63 after them make about
    // 2.03 s, past the longest of 2 s.
    d.Step(59);
    EXPECT_EQ(ps->particleCount(), 200);
    d.Step(63);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, GravitySizeAndColourOverLife) {
    ps->lifetimeMin = ps->lifetimeMax = 1.0f;
    ps->speedMin = ps->speedMax = 0.0f;
    ps->gravityFactor = 0.5f;
    ps->Emit(1);
    d.Step(30);  // half its life
    const Particle& p = ps->particles().at(0);
    // Half of gravity for half a second: 9.81 * 0.5 * 0.5 = 2.4525 downwards, from a start at
    // rest.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f * 0.5f, 1e-3f);
    EXPECT_LT(p.position.y, 2.0f);
    // Halfway between 0.2 and 1.0; alpha likewise stands halfway from 1 to 0.
    EXPECT_NEAR(p.size, 0.6f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    Time::SetTimeScale(0);
    // Copied by value, since p refers to the live particle and would follow any movement.
    const glm::vec3 at = p.position;
    d.Step(10);
    EXPECT_EQ(ps->particles().at(0).position, at);  // paused: stands still
    Time::SetTimeScale(1);
}

TEST_F(ParticleTest, CapSeedAndCopies) {
    ps->maxParticles = 8;
    ps->Emit(5);
    // Only three of these five fit under the cap of 8.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Emit(-3);
    EXPECT_EQ(ps->particleCount(), 8);
    auto& copy = *SceneObject::Instantiate(ps->sceneObject()).GetComponent<ParticleSystem>();
    // A copied system starts without the particles alive in its source.
    EXPECT_EQ(copy.particleCount(), 0);
    ps->Clear();
    // The same seed gives the same burst.
    auto& other = SceneObject::Create("smoke2").AddComponent<ParticleSystem>();
    auto& again = SceneObject::Create("smoke3").AddComponent<ParticleSystem>();
    other.Emit(3);
    again.Emit(3);
    // Compared exactly: neither system sets a seed or any other setting, so both must draw the
    // same numbers in the same order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(other.particles()[i].velocity, again.particles()[i].velocity);
}

}  // namespace
