// What the world pass costs the main thread, in a match waiting for a kick
// and at the main menu, with the desktop renderer on SDL's offscreen driver:
//   frame_cpu_us   the main thread's CPU time of a whole frame
//   world_cpu_us   the same for the world pass alone (GlWorld::Draw, without
//                  the driver's rasterizer threads, which do their work later)
//   upload_bytes   vertex and index data the world sent in a frame
//   draw_calls     the world's draw calls in a frame
//   allocs         heap allocations in one world pass (a steady frame: 0)
//   merged         renderers in the plain-colour batches; merged_moving of
//                  them merged again each frame; kept_rebuilds the share of
//                  frames that made the kept batch again
// Aim: a still scene uploads (nearly) nothing and allocates nothing.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "content/Scenes.h"
#include "game/ClassWideState.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "support/TempFolder.h"
#include "bench_window.h"

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::uint64_t Allocations() { return gAllocations.load(); }
}  // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that the replaced new above is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

constexpr int kFrames = 60;

// menu false: straight into a match; true: the splash hands over to the menu.
void WorldFrames(benchmark::State& state, bool menu) {
    zalvora::ResetClassWideState();
    platform::Random::Seed(3);
    platform::EngineConfig config;
    config.logToStderr = false;
    config.screenWidth = 1280;
    config.screenHeight = 800;
    testing_support::TempFolder folder;
    config.dataDir = folder.path().string();
    std::unique_ptr<platform::desktop::DesktopBackend> backend;
    double frameCpu = 0, worldCpu = 0, bytes = 0, calls = 0, allocs = 0, merged = 0, moving = 0, rebuilds = 0;
    long frames = 0;
    {
        auto engine = std::make_unique<platform::Engine>(config);
        backend = bench::OpenWindow(*engine);
        auto* renderer = backend ? engine->FindModule<platform::desktop::GlRenderer>() : nullptr;
        if (!renderer) {
            state.SkipWithError("no GL context");
            return;
        }
        platform::desktop::GlWorld::allocationCount = Allocations;
        platform::desktop::GlWorld::cpuClockUs = ThreadCpuUs;
        content::RegisterScenes(*engine);
        if (menu) {
            engine->LoadScene(content::kSplashScene);
            engine->Frame(1.0 / 60);
            engine->LoadScene(content::kMatchScene);
        } else {
            content::PlayDirectly(*engine, zalvora::ModoDeJogo::NORMAL);
        }
        auto frame = [&] {
            backend->PumpEvents(*engine);
            engine->Frame(1.0 / 60.0);
        };
        for (int i = 0; i < 120; ++i) frame();
        for (auto _ : state) {
            for (int i = 0; i < kFrames; ++i) {
                const double t0 = ThreadCpuUs();
                frame();
                frameCpu += ThreadCpuUs() - t0;
                const auto& s = renderer->worldStats();
                worldCpu += s.cpuUs;
                bytes += static_cast<double>(s.uploadBytes);
                calls += s.drawCalls;
                allocs += static_cast<double>(s.allocations);
                merged += s.merged;
                moving += s.mergedEachFrame;
                rebuilds += s.keptRebuilt ? 1 : 0;
                ++frames;
            }
        }
        platform::desktop::GlWorld::allocationCount = nullptr;
        platform::desktop::GlWorld::cpuClockUs = nullptr;
        engine.reset();  // its GL objects go while the context lives
    }
    backend.reset();
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["frame_cpu_us"] = frameCpu / n;
    state.counters["world_cpu_us"] = worldCpu / n;
    state.counters["upload_bytes"] = bytes / n;
    state.counters["draw_calls"] = calls / n;
    state.counters["allocs"] = allocs / n;
    state.counters["merged"] = merged / n;
    state.counters["merged_moving"] = moving / n;
    state.counters["kept_rebuilds"] = rebuilds / n;
    zalvora::ResetClassWideState();
}

void BM_WorldMatch(benchmark::State& s) { WorldFrames(s, false); }
void BM_WorldMenu(benchmark::State& s) { WorldFrames(s, true); }
BENCHMARK(BM_WorldMatch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WorldMenu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
