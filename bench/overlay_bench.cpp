// What the match overlay costs a frame: the same match frame with the
// overlay and its panels present beside one without them (the overlay's
// canvas destroyed), headless and, when a display is there (run it through
// scripts/with-xvfb.sh), on the desktop backend in the same run.
//   Aims: headless, the overlay adds at most 25 %; desktop, at most 1.25 x.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "game/HUD.h"
#include "game/managers/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "support/HeadlessDriver.h"
#include "support/TempFolder.h"
#include "bench_window.h"

namespace {

constexpr int kFrames = 60;

// Starts a match, lets the overlay fade in, and with overlay == false takes
// the overlay away; the frames measured are the match waiting for a kick,
// with the goal count, markers, pause button and every panel built.
void Prepare(platform::Engine& engine, bool overlay, const std::function<void()>& frame) {
    content::RegisterScenes(engine);
    content::PlayDirectly(engine, zalvora::ModoDeJogo::NORMAL);
    for (int i = 0; i < 120; ++i) frame();
    if (!overlay) {
        if (platform::SceneObject* canvas = platform::SceneObject::Find("HUDCanvas"))
            platform::SceneObject::Destroy(*canvas);
        if (platform::SceneObject* mira = platform::SceneObject::Find("MiraCanvas")) platform::SceneObject::Destroy(*mira);
        frame();
    }
}

void BM_HeadlessMatchFrame(benchmark::State& state) {
    const bool overlay = state.range(0) != 0;
    zalvora::ResetClassWideState();
    platform::Random::Seed(3);
    testing_support::DriverOptions options;
    options.persistentStore = false;
    testing_support::HeadlessDriver driver(options);
    Prepare(driver.engine(), overlay, [&] { driver.Step(); });
    for (auto _ : state)
        for (int i = 0; i < kFrames; ++i) driver.engine().Frame(1.0 / 60.0);
    state.counters["per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(overlay ? "with overlay" : "without overlay");
    zalvora::ResetClassWideState();
}
BENCHMARK(BM_HeadlessMatchFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(40);

#ifdef ZALVORA_HAS_DESKTOP
void BM_DesktopMatchFrame(benchmark::State& state) {
    const bool overlay = state.range(0) != 0;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run through scripts/with-xvfb.sh");
        return;
    }
    zalvora::ResetClassWideState();
    platform::Random::Seed(3);
    platform::EngineConfig config;
    config.logToStderr = false;
    testing_support::TempFolder folder;
    config.dataDir = folder.path().string();
    std::unique_ptr<platform::desktop::DesktopBackend> backend;
    {
        auto engine = std::make_unique<platform::Engine>(config);
        backend = bench::OpenWindow(*engine);
        if (!backend) {
            state.SkipWithError("no window");
            return;
        }
        auto frame = [&] {
            backend->PumpEvents(*engine);
            engine->Frame(1.0 / 60.0);
        };
        Prepare(*engine, overlay, frame);
        for (auto _ : state)
            for (int i = 0; i < kFrames; ++i) frame();
        engine.reset();  // its GL objects go while the context lives
    }
    backend.reset();
    state.counters["per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(overlay ? "with overlay" : "without overlay");
    zalvora::ResetClassWideState();
}
BENCHMARK(BM_DesktopMatchFrame)->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(10)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
