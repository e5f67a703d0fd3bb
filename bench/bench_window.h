#pragma once
// What the benchmarks that draw share: the desktop backend in a 1280 x 800
// window without sound, and a main that needs no X server (SDL's offscreen
// driver) unless the environment names another.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#ifdef ZALVORA_HAS_DESKTOP
#include "platform/backend/desktop/DesktopBackend.h"
#endif

namespace bench {

#ifdef ZALVORA_HAS_DESKTOP
// Null when no window can be had.
inline std::unique_ptr<platform::desktop::DesktopBackend> OpenWindow(platform::Engine& engine) {
    platform::desktop::DesktopOptions o;
    o.window.width = 1280;
    o.window.height = 800;
    o.audio = false;
    return platform::desktop::DesktopBackend::Start(engine, o);
}
#endif

inline int RunOffscreen(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
