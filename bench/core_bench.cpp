// The engine core's cost per frame: 1,000 objects, each with one per-frame
// component and one running sequence (aim: at most 30 us per frame).
#include <benchmark/benchmark.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/HeadlessDriver.h"

using namespace platform;

namespace {

// Times engine frames and scene reloads over a crowd of objects whose number is the benchmark's
// argument. Frame builds that crowd through a registered scene, gives each object a spinner and
// optionally a Pulser, runs a few steps and then times Engine::Frame alone. The small BM_Frame
// functions differ only in the flags they pass, so comparing their figures shows what a kind of
// wait or an extra step adds.
struct Spinner : Component {
    float speed = 1.0f;
    float angle = 0.0f;
    void Update() override {
        angle += speed * Time::deltaTime();
        // One subtraction is enough: speeds here are at most 6, so a 1/60 s frame adds at most
        // 0.1, and 360.05 wraps to 0.05.
        if (angle > 360.0f) angle -= 360.0f;
    }
};

// The same work, with every per-frame step overridden (the worst case).
struct BusySpinner : Spinner {
    float late = 0, gui = 0;
    void LateUpdate() override { late += angle; }
    void OnGUI() override { gui += late; }
};

enum class Wait { EveryFrame, Seconds, EndOfFrame };

struct Pulser : Component {
    Wait wait = Wait::EveryFrame;
    int beats = 0;
    void Start() override { StartSequence(Beat()); }
    Sequence Beat() {
        for (;;) {
            // wait is read again on each turn, so the value Frame sets after AddComponent counts.
            // Each case has to suspend, since a turn without a co_await would loop for ever within
            // one frame.
            switch (wait) {
                case Wait::EveryFrame: co_await NextFrame(); break;
                case Wait::Seconds: co_await Seconds(0.5); break;
                case Wait::EndOfFrame: co_await EndOfFrame(); break;
            }
            ++beats;
        }
    }
};

void Frame(benchmark::State& state, Wait wait, bool withSequences, bool everyStep = false) {
    testing_support::DriverOptions options;
    options.persistentStore = false;  // no files: the frame alone
    testing_support::HeadlessDriver d(options);
    const int n = static_cast<int>(state.range(0));
    d.RegisterScene(0, "Bench", [&] {
        for (int i = 0; i < n; ++i) {
            auto& o = SceneObject::Create("object " + std::to_string(i));
            if (everyStep) o.AddComponent<BusySpinner>().speed = static_cast<float>(i % 7);
            else o.AddComponent<Spinner>().speed = static_cast<float>(i % 7);
            if (withSequences) o.AddComponent<Pulser>().wait = wait;
        }
    });
    d.LoadScene(0);
    d.Step(10);
    for (auto _ : state) d.engine().Frame(1.0 / 60.0);
    // An item is one object in one frame: 1,000 objects at 30 us a frame show as about 33 million
    // items per second.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Frame_UpdateAndNextFrameSequence(benchmark::State& s) { Frame(s, Wait::EveryFrame, true); }
void BM_Frame_UpdateAndSecondsSequence(benchmark::State& s) { Frame(s, Wait::Seconds, true); }
void BM_Frame_UpdateAndEndOfFrameSequence(benchmark::State& s) { Frame(s, Wait::EndOfFrame, true); }
// The wait passed here has no effect, as no Pulser is added.
void BM_Frame_UpdateOnly(benchmark::State& s) { Frame(s, Wait::EveryFrame, false); }
void BM_Frame_AllStepsAndNextFrameSequence(benchmark::State& s) { Frame(s, Wait::EveryFrame, true, true); }

// Reloading the scene: the old 1,000 objects and their sequences go, new ones come.
void BM_SceneReload(benchmark::State& state) {
    testing_support::DriverOptions options;
    options.persistentStore = false;
    testing_support::HeadlessDriver d(options);
    const int n = static_cast<int>(state.range(0));
    d.RegisterScene(0, "Bench", [&] {
        for (int i = 0; i < n; ++i) {
            auto& o = SceneObject::Create("object " + std::to_string(i));
            o.AddComponent<Spinner>();
            o.AddComponent<Pulser>();
        }
    });
    // This first load is untimed, so that each timed one has a full scene to replace.
    d.LoadScene(0);
    for (auto _ : state) d.LoadScene(0);  // the load and its first frame
}

}  // namespace

BENCHMARK(BM_SceneReload)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_UpdateAndNextFrameSequence)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_UpdateAndSecondsSequence)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_UpdateAndEndOfFrameSequence)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_UpdateOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_AllStepsAndNextFrameSequence)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
