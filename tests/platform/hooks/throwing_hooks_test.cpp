// Every hook of game code that throws: one log line, and the game goes on.
// One row per hook; each builds the same small scene (a camera, a "broken"
// object whose first component throws in that hook and whose second one
// must still get it, a wall and a "fine" object that counts its frames),
// makes the hook happen as the game would, and checks what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTesting.h"
#include "support/HeadlessDriver.h"

namespace {

using namespace platform;

// Writes "<label>:<step>" into the journal for each hook it gets (the
// journal outlives a destroyed probe); throws in the one named by `throwIn`.
struct Probe : Component {
    std::string label;
    std::string throwIn;
    std::vector<std::string>* journal = nullptr;
    void Hook(const std::string& step) {
        journal->push_back(label + ":" + step);
        if (step == throwIn) throw std::runtime_error("boom");
    }
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnGUI() override { Hook("OnGUI"); }
    void OnApplicationPause(bool) override { Hook("OnApplicationPause"); }
    void OnCollisionEnter(const Collision&) override { Hook("OnCollisionEnter"); }
    void OnTriggerEnter(Collider&) override { Hook("OnTriggerEnter"); }
    void OnPointerDown() override { Hook("OnPointerDown"); }
    void OnPointerUp() override { Hook("OnPointerUp"); }
};

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

struct Scene {
    Camera* camera = nullptr;
    SceneObject* broken = nullptr;
    std::vector<std::string> journal;
    bool Got(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    SceneObject* wall = nullptr;
    Counter* fine = nullptr;
};

struct HookCase {
    const char* name;
    const char* step;            // the hook that throws (in Probe)
    const char* logLine;         // what the log says
    bool wallIsTrigger = false;  // the ball flies into a trigger instead of a wall
    // Makes the hook happen (the scene has had one frame).
    std::function<void(testing_support::HeadlessDriver&, Scene&)> provoke;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

void Fly(testing_support::HeadlessDriver& d, Scene& s) {
    s.broken->GetComponent<RigidBody>()->SetVelocity({0, 0, 10});
    d.Step(20);
}

glm::vec2 ScreenOf(const Scene& s, const SceneObject& o) {
    return glm::vec2(s.camera->WorldToScreenPoint(o.transform().position()));
}

class ThrowingHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(ThrowingHook, IsLoggedAndTheGameGoesOn) {
    const HookCase& c = GetParam();
    Scene s;  // outlives the engine: its last steps still write the journal
    testing_support::DriverOptions options;
    options.persistentStore = false;
    testing_support::HeadlessDriver d(options);
    d.RegisterScene(0, "hooks", [&] {
        SceneObject& cam = SceneObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        s.camera = &cam.AddComponent<Camera>();
        s.fine = &SceneObject::Create("fine").AddComponent<Counter>();
        s.broken = &SceneObject::Create("broken");
        s.broken->AddComponent<SphereCollider>().SetRadius(0.5f);
        s.broken->AddComponent<RigidBody>().SetUseGravity(false);
        // The thrower, then a probe after it on the same object.
        for (const char* label : {"thrower", "next"}) {
            Probe& p = s.broken->AddComponent<Probe>();
            p.label = label;
            p.throwIn = label == std::string("thrower") ? c.step : "";
            p.journal = &s.journal;
        }
        s.wall = &SceneObject::Create("wall");
        s.wall->transform().SetPosition({0, 0, 3});
        auto& box = s.wall->AddComponent<BoxCollider>();
        box.SetSize({4, 4, 0.5f});
        box.SetTrigger(c.wallIsTrigger);
        SceneObject& canvas = ui_factory::MakeCanvas("canvas", {1280, 800}, 0.5f);
        SceneObject& button = ui_factory::MakeButton("button", canvas, "B", {{0.1f, 0.1f}, {0, 0}, {100, 50}});
        button.GetComponent<Button>()->onClick.AddListener([] { throw std::runtime_error("boom"); });
        if (std::string(c.step) == "scene builder") throw std::runtime_error("boom");
        SceneObject::Create("after the throw");
    });
    d.LoadScene(0);
    if (c.provoke) c.provoke(d, s);
    d.Step();

    EXPECT_TRUE(d.LogContains(c.logLine)) << "log:\n" << ::testing::PrintToString(d.LogLines());
    EXPECT_FALSE(d.engine().building());
    EXPECT_EQ(d.engine().activeScene().name, "hooks");
    // The frame goes on: the fine object keeps its steps, frame after frame.
    const int before = s.fine->updates;
    d.Step(3);
    EXPECT_EQ(s.fine->updates, before + 3);
    if (std::string(c.step) == "scene builder") {
        // The scene as far as it was built, woken as usual.
        EXPECT_NE(SceneObject::Find("broken"), nullptr);
        EXPECT_EQ(SceneObject::Find("after the throw"), nullptr);
        EXPECT_TRUE(s.Got("thrower:Awake"));
        return;
    }
    if (std::string(c.step) != "OnPointerClick") {
        EXPECT_TRUE(s.Got(std::string("next:") + c.step)) << "the component after the thrower still gets it";
    }
}

const auto kOnce = [](testing_support::HeadlessDriver&, Scene&) {};

INSTANTIATE_TEST_SUITE_P(
    EveryHook, ThrowingHook,
    ::testing::Values(
        HookCase{"Awake", "Awake", "exception in Awake of 'broken': boom", false, kOnce},
        HookCase{"OnEnable", "OnEnable", "exception in OnEnable of 'broken': boom", false, kOnce},
        HookCase{"Start", "Start", "exception in Start of 'broken': boom", false, kOnce},
        HookCase{"Update", "Update", "exception in Update of 'broken': boom", false, kOnce},
        HookCase{"LateUpdate", "LateUpdate", "exception in LateUpdate of 'broken': boom", false, kOnce},
        HookCase{"OnGUI", "OnGUI", "exception in OnGUI of 'broken': boom", false, kOnce},
        HookCase{"OnDisable", "OnDisable", "exception in OnDisable of 'broken': boom", false,
                 [](auto&, Scene& s) { s.broken->SetActive(false); }},
        HookCase{"OnDestroy", "OnDestroy", "exception in OnDestroy of 'broken': boom", false,
                 [](auto& d, Scene& s) {
                     SceneObject::Destroy(*s.broken);
                     d.Step();
                 }},
        HookCase{"OnApplicationPause", "OnApplicationPause", "exception in OnApplicationPause of 'broken': boom",
                 false, [](auto& d, Scene&) { d.engine().ReportPause(true); }},
        HookCase{"OnCollisionEnter", "OnCollisionEnter", "exception in OnCollisionEnter of 'broken': boom", false,
                 Fly},
        HookCase{"OnTriggerEnter", "OnTriggerEnter", "exception in OnTriggerEnter of 'broken': boom", true, Fly},
        HookCase{"OnPointerDown", "OnPointerDown", "exception in OnPointerDown of 'broken': boom", false,
                 [](auto& d, Scene& s) {
                     d.input().PointerDown(ScreenOf(s, *s.broken));
                     d.Step();
                 }},
        HookCase{"OnPointerUp", "OnPointerUp", "exception in OnPointerUp of 'broken': boom", false,
                 [](auto& d, Scene& s) {
                     d.input().PointerDown(ScreenOf(s, *s.broken));
                     d.Step();
                     d.input().PointerUp(ScreenOf(s, *s.broken));
                     d.Step();
                 }},
        HookCase{"ButtonClickHandler", "OnPointerClick", "exception in OnPointerClick of 'button': boom", false,
                 [](auto& d, Scene&) {
                     ASSERT_TRUE(ui_testing::Click("button"));
                     d.Step();
                 }},
        HookCase{"SceneBuilder", "scene builder", "exception in scene builder of 'hooks': boom", false, kOnce}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
