// Zalvora: command line, backend choice and the main loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "content/Scenes.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zalvora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zalvora";
    return "./zalvora-data";
}

// Sleeps so that frames start 1/targetFrameRate apart.
class FramePacer {
public:
    double Wait(int fps) {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60));
        const auto target = last_ + std::chrono::duration_cast<clock::duration>(period);
        auto now = clock::now();
        if (now < target) {
            std::this_thread::sleep_until(target);
            now = clock::now();
        }
        const double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Zalvora: penalty kicks on the beach"};
    std::string dataDir = DefaultDataDir();
    bool headless = false;
    long frames = -1;
    cli.set_version_flag("--version", std::string("zalvora ") + ZALVORA_VERSION);
    cli.add_option("--data-dir", dataDir, "Folder for the saves, the log and screenshots");
    cli.add_flag("--headless", headless, "No window, no sound: the null backends");
    cli.add_option("--frames", frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(cli, argc, argv);

    platform::EngineConfig config;
    config.dataDir = dataDir;
    platform::Engine engine(config);
    content::RegisterScenes(engine);

#ifndef ZALVORA_HAS_DESKTOP
    headless = true;
#endif
    if (!headless) {
        platform::Log::Write("desktop backend not available in this build, running headless");
        headless = true;
    }

    engine.LoadScene(content::kSplashScene);
    FramePacer pacer;
    for (long n = 0; frames < 0 || n < frames; ++n) {
        const double dt = pacer.Wait(engine.targetFrameRate());
        engine.Frame(dt);
        if (engine.quitRequested()) break;
    }
    return EXIT_SUCCESS;
}
