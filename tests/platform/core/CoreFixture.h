#pragma once
// Shared pieces of the core tests: a trace that outlives the engine (so
// that the destroy steps of the last scene can still be recorded) and a
// component that writes every step it receives into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "support/HeadlessDriver.h"

namespace core_test {

using Trace = std::vector<std::string>;

// Records "<object>.<step>" for every step.
struct Recorder : platform::Component {
    explicit Recorder(Trace* t = nullptr, std::string l = "") : trace(t), label(std::move(l)) {}
    Trace* trace = nullptr;
    std::string label;  // defaults to the object's name
    void Add(const std::string& step) {
        if (trace) trace->push_back((label.empty() ? name() : label) + "." + step);
    }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnGUI() override { Add("OnGUI"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
};

class CoreTest : public ::testing::Test {
protected:
    // Declared before the driver: destroyed after it.
    Trace trace;
    std::unique_ptr<testing_support::HeadlessDriver> driver = std::make_unique<testing_support::HeadlessDriver>();

    testing_support::HeadlessDriver& d() { return *driver; }

    Recorder& AddRecorder(platform::SceneObject& o, const std::string& label = "") {
        return o.AddComponent<Recorder>(&trace, label);
    }
    // Registers a scene made by fn as index 0 ("Test") and loads it.
    template <typename Fn> void LoadWith(Fn fn) {
        d().RegisterScene(0, "Test", fn);
        d().LoadScene(0);
    }
    // The entries of the trace that start with prefix, in order.
    Trace Only(const std::string& prefix) const {
        Trace out;
        for (const auto& s : trace)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

}  // namespace core_test
