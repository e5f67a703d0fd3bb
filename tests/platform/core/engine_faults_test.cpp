// Faults inside the frame that must not take the engine down.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/core/EngineModule.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {

struct Late final : EngineModule {
    int order() const override { return 5; }
    int animated = 0;
    void Animate(float) override { ++animated; }
};
// Creates another module from inside a hook, as a button handler creating
// the first collider would.
struct Early final : EngineModule {
    int order() const override { return 1; }
    void Pointer(bool&) override { Engine::Current()->GetModule<Late>(); }
};

TEST(EngineFaults, ModuleCreatedInsideAHookJoinsWithoutBreakingTheWalk) {
    testing_support::HeadlessDriver d;
    d.engine().GetModule<Early>();
    d.Step(3);
    ASSERT_NE(d.engine().FindModule<Late>(), nullptr);
    EXPECT_EQ(d.engine().FindModule<Late>()->animated, 3);
}

struct Thrower final : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("bad data");
    }
};
struct Counter final : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(EngineFaults, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    testing_support::HeadlessDriver d;
    Thrower* t = nullptr;
    Counter* c = nullptr;
    d.RegisterScene(0, "s", [&] {
        t = &SceneObject::Create("broken").AddComponent<Thrower>();
        c = &SceneObject::Create("fine").AddComponent<Counter>();
    });
    d.LoadScene(0);
    d.Step(2);
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(c->updates, 3) << "the component after the broken one still runs";
    EXPECT_TRUE(d.LogContains("exception in Update of 'broken': bad data"));
}

}  // namespace

// A time scale that is not a finite number stops time (like a negative one)
// instead of poisoning the clock for good or spinning physics steps forever;
// a later good scale runs the clock again.
TEST(EngineFaults, TimeScaleThatIsNotAFiniteNumberStopsTime) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        testing_support::HeadlessDriver d;
        d.Step(1);
        const double before = Time::time();
        Time::SetTimeScale(bad);
        EXPECT_EQ(0.0f, Time::timeScale());
        d.Step(2);
        EXPECT_EQ(before, Time::time());
        EXPECT_EQ(0.0f, Time::deltaTime());
        Time::SetTimeScale(1);
        d.Step(3);
        EXPECT_NEAR(before + 3.0 / 60.0, Time::time(), 1e-6);
    }
}

// Without an engine, the calls that need one fail with a message that says
// so; a second live engine is refused in every build (not only under
// assert), and the first one goes on unharmed.
TEST(EngineFaults, NoEngineOrASecondOneIsAClearError) {
    ASSERT_EQ(Engine::Current(), nullptr);
    for (const auto& call : std::vector<std::function<void()>>{
             [] { Time::deltaTime(); }, [] { SceneObject::Create("x"); }, [] { SceneObject::Find("x"); },
             [] { SceneManager::LoadScene(0); }}) {
        try {
            call();
            ADD_FAILURE() << "no error without an engine";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "no engine is running: create a platform::Engine first");
        }
    }
    Engine first;
    SceneObject::Create("kept");
    EXPECT_THROW(Engine second, std::logic_error);
    EXPECT_EQ(Engine::Current(), &first);
    EXPECT_NE(SceneObject::Find("kept"), nullptr);
    first.Frame(1.0 / 60);
    EXPECT_EQ(Time::frameCount(), 1u);
}
