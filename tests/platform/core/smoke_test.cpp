/*
 * Loads a one-object scene headlessly and checks, through a shared log, the order of its
 * component's first hooks and that its coroutine resumes after a timed wait.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back(name() + ".Awake"); }
    void OnEnable() override { log->push_back(name() + ".OnEnable"); }
    void Start() override {
        log->push_back(name() + ".Start");
        StartSequence(Run());
    }
    void Update() override { log->push_back(name() + ".Update"); }
    void OnDestroy() override { log->push_back(name() + ".OnDestroy"); }
    Sequence Run() {
        log->push_back(name() + ".seq0");
        // Splits the run: seq0 is logged before the first Update, seq1 only after the wait.
        co_await Seconds(0.05);
        log->push_back(name() + ".seq1");
    }
};
}  // namespace

TEST(Smoke, SceneLifecycleAndSequence) {
    testing_support::HeadlessDriver d;
    std::vector<std::string> log;
    d.RegisterScene(0, "A", [&] {
        auto& o = SceneObject::Create("a");
        // Awake dereferences log, so it must not run inside AddComponent, before this assignment.
        o.AddComponent<Recorder>().log = &log;
    });
    d.LoadScene(0);
    EXPECT_EQ((std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.seq0", "a.Update"}), log);
    d.Step(4);
    // Only presence is checked, as further Update entries land around seq1.
    EXPECT_NE(std::find(log.begin(), log.end(), "a.seq1"), log.end());
}
