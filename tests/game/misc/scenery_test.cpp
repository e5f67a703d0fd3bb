// The living beach: the ship's sailing, bobbing, wrap and memory across
// loads; the cannon; the sinking; the coconuts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/ClassWideState.h"
#include "game/managers/CenarioManager.h"
#include "game/managers/TrofeuManager.h"
#include "game/misc/CaiCoco.h"
#include "game/misc/Canhao.h"
#include "game/misc/CocoCenario.h"
#include "game/misc/Navio.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AchievementsService.h"
#include "support/HeadlessDriver.h"
#include "../GameFixture.h"

namespace {

using namespace zalvora;
using platform::SceneObject;
using zalvora_test::RecordingAchievements;

// One default frame. LoadScene runs a frame itself, so a ship freshly loaded at x has already
// sailed to x + kDt * 0.25.
constexpr float kDt = static_cast<float>(testing_support::HeadlessDriver::kDefaultDelta);

// One scene: the ship (with its trigger), the sea and sky, the scenery
// controller, the cannon and a palm's coconut trigger; each test may
// change the ship's starting x before loading.
class SceneryFixture : public ::testing::Test {
public:
    testing_support::HeadlessDriver driver;
    std::shared_ptr<RecordingAchievements> trophies = std::make_shared<RecordingAchievements>();
    // These settings are read by Build during a load, so a change takes effect at the next
    // LoadScene(1). They are public because the arrange functions of one test reach them through a
    // SceneryFixture reference.
    float shipStartX = 10;
    bool withShip = true;
    bool withSmoke = true, withCannonSound = true;
    float cannonPitch = 315;  // 45 degrees up

    void SetUp() override {
        ResetClassWideState();
        // Trophy reports end up in this recorder, which the fixture keeps hold of so that tests
        // can read and clear them.
        platform::AchievementsService::Install(trophies);
        driver.RegisterScene(0, "vazia", [] {});
        driver.RegisterScene(1, "praia", [this] { Build(); });
    }
    void TearDown() override {
        platform::AchievementsService::Install(nullptr);
        ResetClassWideState();
    }

    void Build() {
        SceneObject& navio = SceneObject::Create("Navio");
        // The starting height of 0.4 lies outside the bobbing range of 0 to 0.15, so a test can
        // tell that the scene's y is replaced and not added to.
        navio.transform().SetPosition({shipStartX, 0.4f, -70});
        navio.AddComponent<platform::BoxCollider>().SetSize({10, 4, 3});
        navio.GetComponent<platform::BoxCollider>()->SetTrigger(true);
        auto& n = navio.AddComponent<Navio>();
        SceneObject& mar = SceneObject::Create("Mar");
        mar.AddComponent<platform::MeshRenderer>().sharedMaterial = platform::Material::Create({1, 1, 1, 1});
        SceneObject& ceu = SceneObject::Create("Ceu");
        ceu.AddComponent<platform::MeshRenderer>().sharedMaterial = platform::Material::Create({1, 1, 1, 1});
        auto& c = SceneObject::Create("CenarioManager").AddComponent<CenarioManager>();
        // Without withShip the Navio object still exists, but the scenery controller has no ship
        // to move.
        if (withShip) c.navio = &n;
        c.marRenderer = mar.GetComponent<platform::MeshRenderer>();
        c.ceuRenderer = ceu.GetComponent<platform::MeshRenderer>();

        // The ball is a template: the cannon makes its shots from it, and CountTagged leaves
        // templates out, so an unfired cannon counts 0.
        SceneObject& bala = SceneObject::CreateTemplate("BalaDeCanhao");
        bala.SetTag("Bola de Canhao");
        bala.AddComponent<platform::SphereCollider>().SetRadius(0.15f);
        bala.AddComponent<platform::RigidBody>().SetMass(2);
        SceneObject& canhao = SceneObject::Create("Canhao");
        canhao.transform().SetPosition({-9, 0, 2});
        auto& trigger = canhao.AddComponent<platform::BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({2, 2, 2});
        // The muzzle is a child of the barrel and the barrel a child of the cannon, so recoil
        // moves the muzzle as well. Turning the barrel by 315 degrees about x is the same as -45.
        SceneObject& cano = SceneObject::Create("Cano", &canhao);
        cano.transform().SetLocalPosition({0, 0.8f, 0});
        cano.transform().SetLocalEulerAngles({cannonPitch, 0, 0});
        if (withCannonSound)
            cano.AddComponent<platform::AudioSource>().clip =
                platform::AudioClip::Create("tiro", std::vector<float>(441, 0.5f));
        SceneObject& ponta = SceneObject::Create("Ponta", &cano);
        ponta.transform().SetLocalPosition({0, 0, 1.2f});
        auto& k = canhao.AddComponent<Canhao>();
        k.canhao = &cano.transform();
        k.balaDeCanhao = &bala;
        k.pontaDoCanhao = &ponta.transform();
        if (withSmoke) k.fumaca = &ponta.AddComponent<platform::ParticleSystem>();

        SceneObject& coco = SceneObject::CreateTemplate("Coco");
        coco.SetTag("Coco");
        SceneObject& cai = SceneObject::Create("CaiCoco");
        cai.transform().SetPosition({-11, 6, -5});
        // The crown's trigger has radius 1.5 around (-11, 6, -5). The ball used later at (-10.5,
        // 6.2, -5) is about 0.54 from that centre, well inside.
        auto& s = cai.AddComponent<platform::SphereCollider>();
        s.SetTrigger(true);
        s.SetRadius(1.5f);
        cai.AddComponent<CaiCoco>().coco = &coco;
    }

    // A reference cannot be null: a missing object ends the test (gtest
    // reports the exception) instead of crashing it.
    static SceneObject& Find(const char* name) {
        SceneObject* o = SceneObject::Find(name);
        if (!o) throw std::runtime_error(std::string("no scene object ") + name);
        return *o;
    }
    static platform::Transform& Ship() { return Find("Navio").transform(); }
    static platform::Transform& Barrel() { return Find("Cano").transform(); }
    static Canhao& Cannon() {
        auto* c = Find("Canhao").GetComponent<Canhao>();
        if (!c) throw std::runtime_error("no Canhao on the cannon");
        return *c;
    }

    // A body with this tag, for calling trigger handlers directly.
    static platform::Collider& Body(const std::string& tag) {
        // The "Corpo " prefix in the name is what CountTagged uses to leave these bodies out.
        // Without it, a body tagged as a cannonball would be counted as a shot.
        SceneObject& o = SceneObject::Create("Corpo " + tag);
        o.SetTag(tag);
        auto& col = o.AddComponent<platform::SphereCollider>();
        o.AddComponent<platform::RigidBody>().SetUseGravity(false);
        return col;
    }
    // Counts live objects made by the game: templates, objects already marked for destruction and
    // the bodies made by Body are skipped. An object destroyed in the current step therefore stops
    // counting at once.
    int CountTagged(const std::string& tag) {
        int n = 0;
        for (const auto& o : driver.engine().objects())
            if (!o->isTemplate() && !o->destroyRequested() && o->CompareTag(tag) && o->name().rfind("Corpo ", 0) != 0)
                ++n;
        return n;
    }
    // The handler is called directly, so the hit does not depend on the physics bringing two
    // shapes together.
    void Sink() { Find("Navio").GetComponent<Navio>()->OnTriggerEnter(Body("Bola de Canhao")); }
    // Going through the empty scene unloads the beach completely before it is built again, so what
    // survives is class-wide state.
    void Reload() {
        driver.LoadScene(0);
        driver.LoadScene(1);
    }
};

// ---- sailing ------------------------------------------------------------------------

TEST(Bobbing, IsATriangleWaveOfSixSecondsBetweenZeroAndFifteenCentimetres) {
    // The height climbs 0.15 in 3 seconds and falls back in the next 3, so 1.5 and 4.5 both give
    // 0.075. The late times check that the wave does not drift: 600 is 100 whole periods and 603
    // is half a period more.
    const struct { double t; float y; } cases[] = {
        {0, 0}, {1.5, 0.075f}, {3, 0.15f}, {4.5, 0.075f}, {6, 0}, {7.5, 0.075f}, {9, 0.15f}, {600, 0}, {603, 0.15f},
    };
    for (const auto& c : cases) EXPECT_NEAR(CenarioManager::AlturaDoBalanco(c.t), c.y, 1e-4f) << "t = " << c.t;
}

TEST_F(SceneryFixture, FirstLoadSailsFromTheSceneXAndBobsWhateverTheSceneY) {
    driver.LoadScene(1);
    EXPECT_NEAR(Ship().position().x, shipStartX + kDt * 0.25f, 1e-4f);
    for (int i = 0; i < 200; ++i) {
        driver.Step();
        // The y is compared with the wave alone; had the scene's 0.4 been kept as a base, the
        // first frame would already fail.
        ASSERT_NEAR(Ship().position().y, CenarioManager::AlturaDoBalanco(platform::Time::time()), 1e-5f);
    }
    EXPECT_FLOAT_EQ(CenarioManager::ultimaPosDoNavio, Ship().position().x);
    EXPECT_FLOAT_EQ(Ship().position().z, -70);
}

TEST_F(SceneryFixture, SeaAndSkyScrollAtTheirOwnRates) {
    driver.LoadScene(1);
    // The load has used one frame, so this makes 10 seconds in total. The sea moves 0.3 and 0.1
    // per second and the sky 0.01, which gives 3, 1 and 0.1.
    driver.StepSeconds(10 - kDt);  // with the load's frame, 600 frames
    const glm::vec2 mar = Find("Mar").GetComponent<platform::MeshRenderer>()->material().mainTextureOffset;
    const glm::vec2 ceu = Find("Ceu").GetComponent<platform::MeshRenderer>()->material().mainTextureOffset;
    EXPECT_NEAR(mar.x, 3.0f, 1e-3f);
    EXPECT_NEAR(mar.y, 1.0f, 1e-3f);
    EXPECT_NEAR(ceu.x, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(ceu.y, 0);
}

TEST_F(SceneryFixture, AReloadGoesOnFromTheRememberedX) {
    driver.LoadScene(1);
    driver.StepSeconds(4);
    // After the load's frame and 4 seconds at 0.25 per second, x is about 11.004. The reload
    // should show about 11.008; starting again from the scene's 10 would show about 10.004.
    const float x = Ship().position().x;
    Reload();
    EXPECT_NEAR(Ship().position().x, x + kDt * 0.25f, 1e-4f) << "placed there, then one frame of sailing";
}

TEST_F(SceneryFixture, PastTheEndTheShipWrapsAndAReloadRightAfterWrapsItAgain) {
    // Half a frame's travel short of 90, so the first frame carries the ship half a frame past it
    // and triggers the wrap.
    shipStartX = 90 - kDt * 0.25f / 2;
    driver.LoadScene(1);
    EXPECT_FLOAT_EQ(Ship().position().x, -60);
    // The memory keeps the x from before the wrap, a little above 90, while the ship itself is
    // already at -60.
    const float remembered = CenarioManager::ultimaPosDoNavio;
    EXPECT_GT(remembered, 90);
    driver.LoadScene(1);
    EXPECT_FLOAT_EQ(Ship().position().x, -60) << "placed at the pre-wrap x, wrapped again in its first frame";
    // The second load places the ship at the remembered x and adds one frame before wrapping, so
    // the memory grows by exactly that frame.
    EXPECT_NEAR(CenarioManager::ultimaPosDoNavio, remembered + kDt * 0.25f, 1e-5f);
}

// A remembered 0 reads as nothing remembered, and the next load would use the scene's own x.
// Moving it to 0.01 at unload keeps a ship that really stood at 0 in its place.
TEST_F(SceneryFixture, ARememberedZeroBecomesOneCentimetreAtUnload) {
    const struct { const char* what; std::function<void(SceneryFixture&)> arrange; } cases[] = {
        {"no ship to sail", [](SceneryFixture& f) { f.withShip = false; }},
        {"a ship that lands on exactly 0", [](SceneryFixture& f) { f.shipStartX = -(kDt * 0.25f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: unloading a beach can change a remembered 0 to 0.01, so the old scene
        // has to go before the reset. The other way round, the new case would not start from 0.
        driver.LoadScene(0);
        ResetClassWideState();
        withShip = true;
        shipStartX = 10;
        c.arrange(*this);
        driver.LoadScene(1);
        ASSERT_EQ(CenarioManager::ultimaPosDoNavio, 0.0f);
        // The ship is put back at 10 for the next load, so a start at 0.01 can come only from the
        // memory.
        withShip = true;
        shipStartX = 10;
        // The unload of the scene nudges the memory off zero...
        driver.engine().LoadScene(0);
        driver.Step();
        EXPECT_FLOAT_EQ(CenarioManager::ultimaPosDoNavio, 0.01f);
        // ...and the next load starts the ship there.
        driver.LoadScene(1);
        EXPECT_NEAR(Ship().position().x, 0.01f + kDt * 0.25f, 1e-5f);
    }
}

// ---- the cannon ------------------------------------------------------------------------

TEST_F(SceneryFixture, OnlyTheKickedBallFiresTheCannonAndOnlyOnce) {
    // Tags are compared with their case, so "bola" does not fire. The cannon's own ball does not
    // fire it either.
    const struct { const char* tag; int shots; } cases[] = {{"Bola", 1}, {"Bola de Canhao", 0}, {"bola", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The cannon is built again for each tag, so a shot in an earlier case does not leave it
        // spent.
        driver.LoadScene(1);
        Cannon().OnTriggerEnter(Body(c.tag));
        Cannon().OnTriggerEnter(Body(c.tag));  // touching it twice
        EXPECT_EQ(CountTagged("Bola de Canhao"), c.shots);
        EXPECT_EQ(Cannon().disparou, c.shots == 1);
    }
}

TEST_F(SceneryFixture, TheShotLeavesTheMuzzleAlongTheBarrelWithSmokeAndSound) {
    driver.LoadScene(1);
    // Direction and muzzle position are read before firing, because the recoil turns the barrel in
    // the same call and the shot leaves along the old direction.
    const glm::vec3 forward = Barrel().forward();
    const glm::vec3 muzzle = Find("Ponta").transform().position();
    Cannon().OnTriggerEnter(Body("Bola"));
    EXPECT_EQ(Find("Ponta").GetComponent<platform::ParticleSystem>()->particleCount(), 5);
    EXPECT_TRUE(Find("Cano").GetComponent<platform::AudioSource>()->isPlaying());
    SceneObject* bala = nullptr;
    for (const auto& o : driver.engine().objects())
        if (!o->isTemplate() && o->CompareTag("Bola de Canhao")) bala = o.get();
    ASSERT_NE(bala, nullptr);
    EXPECT_NEAR(glm::distance(bala->transform().position(), muzzle), 0, 1e-4f);
    driver.Step(1, 0.02);
    // One fixed step of a continuous force: 1400 × 0.02 ÷ 2 kg = 14 m/s along the barrel.
    const glm::vec3 v = bala->GetComponent<platform::RigidBody>()->velocity();
    // The dot product is the speed along the barrel and the length of the cross product the speed
    // across it. The tolerance of 0.5 leaves room for one step of gravity, about 9.8 × 0.02 = 0.2.
    EXPECT_NEAR(glm::dot(v, forward), 14, 0.5f);
    EXPECT_NEAR(glm::length(glm::cross(v, forward)), 0, 0.5f);
}

// The barrel kicks back 10 degrees and returns at 10 degrees per second, so about 60 frames bring
// it home and 62 leave a small margin. With a rest pitch of 5 the kick goes below zero, where -5
// is 355 as an Euler angle, and the barrel is expected back at 5 at once.
TEST_F(SceneryFixture, TheBarrelRecoilsAndComesBackToItsRestPitch) {
    const struct {
        const char* what;
        float pitch;
        bool smoke, sound;
        int framesBack;  // frames until it rests again (at most)
    } cases[] = {
        {"45 degrees up, returns in about a second", 315, true, true, 62},
        {"without smoke or sound it still recoils", 315, false, false, 62},
        {"a rest pitch below the recoil snaps back at once", 5, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cannonPitch = c.pitch;
        withSmoke = c.smoke;
        withCannonSound = c.sound;
        driver.LoadScene(1);
        Cannon().OnTriggerEnter(Body("Bola"));
        EXPECT_EQ(CountTagged("Bola de Canhao"), 1);
        const float after = Barrel().eulerAngles().x;
        if (c.framesBack == 0) {
            EXPECT_NEAR(after, c.pitch, 1e-3f);
            continue;
        }
        // For a rest pitch of 315 this is 305 plus one frame of return, 10 / 60, or about 305.17.
        EXPECT_NEAR(after, c.pitch - 10 + 10 * kDt, 1e-2f) << "its first step of return runs at once";
        // With the first step this makes 32 frames, so the barrel stands near 310.3, clearly under
        // the limit of 314.
        driver.Step(c.framesBack / 2);
        EXPECT_LT(Barrel().eulerAngles().x, c.pitch - 1) << "half way back";
        driver.Step(c.framesBack - c.framesBack / 2);
        EXPECT_NEAR(Barrel().eulerAngles().x, c.pitch, 1e-3f);
    }
}

// ---- the ship ---------------------------------------------------------------------------

TEST_F(SceneryFixture, OnlyACannonballSinksTheShip) {
    const struct { const char* tag; bool sinks; } cases[] = {{"Bola", false}, {"bola de canhao", false},
                                                             {"Coco", false}, {"Bola de Canhao", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Sinking is remembered across loads, so it has to be cleared between tags or a sunk ship
        // would carry over into the next case.
        ResetClassWideState();
        trophies->reports.clear();
        driver.LoadScene(1);
        Find("Navio").GetComponent<Navio>()->OnTriggerEnter(Body(c.tag));
        EXPECT_EQ(Navio::Afundou(), c.sinks);
        const auto expected = c.sinks ? std::vector<std::string>{
                                            TrofeuManager::GetTrofeu(TrofeusEnum::AFUNDA_NAVIO)->codigoGooglePlay}
                                      : std::vector<std::string>{};
        // Comparing the whole list also catches a trophy reported twice or a wrong one beside the
        // right one.
        EXPECT_EQ(trophies->reports, expected);
    }
}

TEST_F(SceneryFixture, TheShipSinksSlowingDownAndStopsTenCentimetresShort) {
    driver.LoadScene(1);
    const glm::quat before = Ship().rotation();
    Sink();
    Sink();  // a second cannonball is ignored
    EXPECT_EQ(trophies->reports.size(), 1u);
    // The huge first step size lets the first frame pass the slowing-down check; from then on each
    // step is measured against the one before it.
    float lastY = Ship().position().y, lastStep = 1e9f;
    int frames = 0;
    // The frame limit ends the loop if the ship never reaches its final depth, and the ASSERT
    // after it turns that into a failure.
    while (Ship().position().y > Navio::kFimDoAfundamento && frames < 5000) {
        driver.Step();
        ++frames;
        const float y = Ship().position().y;
        ASSERT_LT(y, lastY);
        ASSERT_LT(lastY - y, lastStep + 1e-6f) << "slows down";
        lastStep = lastY - y;
        lastY = y;
    }
    ASSERT_LT(frames, 5000);
    const float stopY = Ship().position().y;
    const glm::vec3 stopX = Ship().position();
    driver.Step(120);
    // The whole position is compared exactly, so a single frame of sailing or bobbing after the
    // end would show.
    EXPECT_EQ(Ship().position(), stopX) << "neither sinking further nor sailing";
    EXPECT_GT(stopY, Navio::kProfundidade);
    // The remembered depth is the one a reload gives the wreck, not the height at which the ship
    // came to rest.
    EXPECT_FLOAT_EQ(Navio::posAfundou.y, -2.25f);
    // Multiplying by the inverse of the starting rotation leaves just the turn made while sinking.
    // It lies between 10 and 20 degrees because the ship stops before completing the full turn.
    const float yaw = glm::degrees(glm::angle(glm::inverse(before) * Navio::rotAfundou));
    EXPECT_GT(yaw, 10);
    EXPECT_LT(yaw, 20);
}

TEST_F(SceneryFixture, AReloadShowsTheWreckAtItsDepth) {
    const struct {
        const char* what;
        int framesBeforeReload;  // -1: until the sinking ends
        float yawDegrees;        // -1: as it stopped
    } cases[] = {{"mid-sink: target depth and the full 20-degree turn", 30, 20}, {"after the sinking", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetClassWideState();
        driver.LoadScene(1);
        const glm::quat before = Ship().rotation();
        const float x = Ship().position().x;
        Sink();
        if (c.framesBeforeReload >= 0) driver.Step(c.framesBeforeReload);
        else {
            driver.RunUntil([] { return Ship().position().y <= Navio::kFimDoAfundamento; }, 5000);
            driver.Step();  // the sinking sees its end and keeps the rotation it stopped at
        }
        // The rotation is taken before the reload, since the Navio object is then replaced by a
        // new one.
        const glm::quat stopped = Ship().rotation();
        Reload();
        driver.Step(60);
        // At 0.25 per second, the reload's frame and 60 more would carry a sailing ship about
        // 0.254, so a tolerance of 0.2 still catches a wreck that moves.
        EXPECT_NEAR(Ship().position().x, x, 0.2f);
        EXPECT_FLOAT_EQ(Ship().position().y, -2.25f);
        const glm::quat expected =
            c.yawDegrees < 0 ? stopped : before * glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, with a dot product of 1 or -1, so
        // the sign is dropped before comparing.
        EXPECT_NEAR(std::abs(glm::dot(Ship().rotation(), expected)), 1, 1e-5f);
        EXPECT_TRUE(Navio::Afundou());
    }
}

// ---- the coconuts -------------------------------------------------------------------------

TEST_F(SceneryFixture, TheBallInTheCrownDropsOneCoconutAndReportsItsTrophy) {
    // The second row separates the two effects: with nobody signed in the coconut still falls, but
    // no trophy is reported.
    const struct { const char* what; const char* tag; bool signedIn; int coconuts; int reports; } cases[] = {
        {"the ball", "Bola", true, 1, 1},
        {"the ball, nobody signed in", "Bola", false, 1, 0},
        {"a cannonball", "Bola de Canhao", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trophies->reports.clear();
        trophies->signedIn = c.signedIn;
        driver.LoadScene(1);
        SceneObject& trigger = Find("CaiCoco");
        platform::Collider& body = Body(c.tag);
        // The ball is placed off the trigger's centre, so the check below can tell a coconut
        // dropped at the ball from one dropped at the crown.
        body.transform().SetPosition({-10.5f, 6.2f, -5});
        trigger.GetComponent<CaiCoco>()->OnTriggerEnter(body);
        EXPECT_EQ(CountTagged("Coco"), c.coconuts);
        EXPECT_EQ(trophies->reports.size(), static_cast<std::size_t>(c.reports));
        if (c.coconuts) {
            for (const auto& o : driver.engine().objects()) {
                if (!o->isTemplate() && o->CompareTag("Coco")) {
                    EXPECT_EQ(o->transform().position(), glm::vec3(-10.5f, 6.2f, -5)) << "where the ball is";
                }
            }
            // The trigger removes itself, and this step lets the removal finish; the reference
            // taken above must not be used after it.
            driver.Step();
            EXPECT_EQ(SceneObject::Find("CaiCoco"), nullptr) << "one coconut per load";
        }
    }
}

TEST_F(SceneryFixture, WithoutACoconutTheCrownStillReportsAndGoes) {
    driver.LoadScene(1);
    CaiCoco& cai = *Find("CaiCoco").GetComponent<CaiCoco>();
    // Without a coconut template there is nothing to drop, yet the trophy and the removal of the
    // trigger must still happen.
    cai.coco = nullptr;
    cai.OnTriggerEnter(Body("Bola"));
    driver.Step();
    EXPECT_EQ(trophies->reports.size(), 1u);
    EXPECT_EQ(SceneObject::Find("CaiCoco"), nullptr);
}

// Both limits are tried from either side: the speed has to be above 5, so exactly 5 does not break
// it, and the coconut has to be more than half a second old.
TEST_F(SceneryFixture, ACoconutBreaksOnlyWhenArmedAndHitFasterThanFive) {
    const struct { const char* what; double age; float speed; bool breaks; } cases[] = {
        {"exactly 5", 1.0, 5.0f, false},
        {"just above 5", 1.0, 5.01f, true},
        {"slow", 1.0, 2.0f, false},
        {"fast but within half a second", 0.45, 40.0f, false},
        {"fast after half a second", 0.55, 5.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty scene clears the objects of the previous case, so its broken pieces and
        // templates are not found again.
        driver.LoadScene(0);
        SceneObject& quebrado = SceneObject::CreateTemplate("CocoQuebrado");
        quebrado.SetTag("CocoQuebrado");
        SceneObject& coco = SceneObject::Create("Coco");
        coco.transform().SetPosition({1, 2, 3});
        auto& cc = coco.AddComponent<CocoCenario>();
        cc.cocoQuebrado = &quebrado;
        driver.StepSeconds(c.age);
        platform::Collision hit;
        // The slanted direction is scaled to the case's speed, so the length of the velocity is
        // tested and not its vertical part.
        hit.relativeVelocity = glm::normalize(glm::vec3(0.3f, -1, 0.2f)) * c.speed;
        cc.OnCollisionEnter(hit);
        cc.OnCollisionEnter(hit);  // a second contact in the same step breaks nothing more
        EXPECT_EQ(CountTagged("CocoQuebrado"), c.breaks ? 1 : 0);
        driver.Step();
        // The coconut is looked up after a step, when its removal has finished; in the rows that
        // do not break it must still be there.
        EXPECT_EQ(SceneObject::Find("Coco") == nullptr, c.breaks);
    }
}

TEST_F(SceneryFixture, ASunkShipIsNotMovedByTheSceneryNorByTheNextLoad) {
    driver.LoadScene(1);
    driver.StepSeconds(2);
    Sink();
    driver.RunUntil([] { return Ship().position().y <= Navio::kFimDoAfundamento; }, 5000);
    // Taken once the ship has come to rest; neither the 300 steps nor the reload may change it,
    // since a wreck no longer sails.
    const float remembered = CenarioManager::ultimaPosDoNavio;
    const glm::vec3 wreck = Ship().position();
    driver.Step(300);
    EXPECT_EQ(Ship().position(), wreck);
    shipStartX = 40;  // wherever the scene puts it
    Reload();
    // Exact equality with the remembered wreck shows that the scene's x of 40, the remembered
    // sailing x and the bobbing are all left out of a sunk ship's position.
    EXPECT_EQ(Ship().position(), Navio::posAfundou);
    EXPECT_EQ(CenarioManager::ultimaPosDoNavio, remembered);
}

}  // namespace
