// The front end's frames: the one that builds the splash, and the one that
// builds the menu-and-match scene when the splash hands over (aim: no frame
// over 50 ms on this machine). Headless, and with the desktop renderer on
// SDL's offscreen driver where the build has it (the frame then also
// uploads the scene's meshes, textures and glyphs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "platform/core/Engine.h"

#include "bench_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    std::unique_ptr<platform::Engine> engine;
#ifdef ZALVORA_HAS_DESKTOP
    std::unique_ptr<platform::desktop::DesktopBackend> backend;
#endif
    explicit Run(bool desktop) {
        zalvora::ResetClassWideState();
        platform::EngineConfig config;
        config.logToStderr = false;
        config.screenWidth = 1280;
        config.screenHeight = 800;
        engine = std::make_unique<platform::Engine>(config);
        content::RegisterScenes(*engine);
#ifdef ZALVORA_HAS_DESKTOP
        if (desktop) backend = bench::OpenWindow(*engine);
#else
        (void)desktop;
#endif
    }
    ~Run() {
        engine.reset();  // GL objects go while the context lives
    }
    // Wall time of one frame, in seconds.
    double TimedFrame() {
        const auto t0 = Clock::now();
        engine->Frame(1.0 / 60);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

void SplashFrame(benchmark::State& state, bool desktop) {
    for (auto _ : state) {
        state.PauseTiming();
        Run run(desktop);
        run.engine->LoadScene(content::kSplashScene);
        state.ResumeTiming();
        state.SetIterationTime(run.TimedFrame());
        state.PauseTiming();
        run.engine.reset();
        state.ResumeTiming();
    }
}

void MenuSceneFrame(benchmark::State& state, bool desktop) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(desktop);
        run.engine->LoadScene(content::kSplashScene);
        run.engine->Frame(1.0 / 60);
        run.engine->LoadScene(content::kMatchScene);  // what the splash's fade ends with
        state.ResumeTiming();
        const double t = run.TimedFrame();
        if (std::getenv("FRONTEND_BENCH_TRACE")) std::fprintf(stderr, "menu frame %.1f ms\n", t * 1000);
        state.SetIterationTime(t);
        state.PauseTiming();
        // The frames right after it (first layout of every page's text) count too.
        for (int i = 0; i < 5; ++i) {
            const double n = run.TimedFrame();
            if (std::getenv("FRONTEND_BENCH_TRACE")) std::fprintf(stderr, "  next %.1f ms\n", n * 1000);
            worst = std::max(worst, n);
        }
        worst = std::max(worst, t);
        run.engine.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1000;
}

void BM_SplashFirstFrameHeadless(benchmark::State& s) { SplashFrame(s, false); }
void BM_MenuSceneFrameHeadless(benchmark::State& s) { MenuSceneFrame(s, false); }
BENCHMARK(BM_SplashFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MenuSceneFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#ifdef ZALVORA_HAS_DESKTOP
void BM_SplashFirstFrameDesktop(benchmark::State& s) { SplashFrame(s, true); }
void BM_MenuSceneFrameDesktop(benchmark::State& s) { MenuSceneFrame(s, true); }
BENCHMARK(BM_SplashFirstFrameDesktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuSceneFrameDesktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

}  // namespace

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
