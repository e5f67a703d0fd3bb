// Zalvora: command line, backend choice and the main loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "content/Scenes.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenCapture.h"

#ifdef ZALVORA_HAS_DESKTOP
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/FramePacer.h"
#endif

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zalvora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zalvora";
    return "./zalvora-data";
}

#ifndef ZALVORA_HAS_DESKTOP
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
#else
using platform::desktop::FramePacer;
#endif

// "WxH" with both parts in [64, 16384].
bool ParseWindowSize(const std::string& s, int& w, int& h) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Zalvora: penalty kicks on the beach"};
    std::string dataDir = DefaultDataDir();
    bool headless = false;
    bool fullscreen = false;
    long frames = -1;
    std::string windowSize = "1280x800";
    std::string screenshot;
    cli.set_version_flag("--version", std::string("zalvora ") + ZALVORA_VERSION);
    cli.add_option("--data-dir", dataDir, "Folder for the saves, the log and screenshots");
    cli.add_flag("--headless", headless, "No window, no sound: the null backends");
    cli.add_option("--frames", frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE at the end of the run");
    cli.add_option("--window", windowSize, "Window size WxH (default 1280x800)")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            return ParseWindowSize(s, w, h) ? std::string() : std::string("expected WxH, e.g. 1280x800");
        });
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 toggles)");
    CLI11_PARSE(cli, argc, argv);

    int width = 1280, height = 800;
    ParseWindowSize(windowSize, width, height);

    platform::EngineConfig config;
    config.dataDir = dataDir;
    config.screenWidth = width;
    config.screenHeight = height;

#ifdef ZALVORA_HAS_DESKTOP
    // Declared before the engine so it is destroyed after it: the engine's
    // modules free their GL objects while the context still exists.
    std::unique_ptr<platform::desktop::DesktopBackend> backend;
#endif
    platform::Engine engine(config);
    content::RegisterScenes(engine);

#ifdef ZALVORA_HAS_DESKTOP
    if (!headless) {
        platform::desktop::DesktopOptions options;
        options.window.width = width;
        options.window.height = height;
        options.window.fullscreen = fullscreen;
        backend = platform::desktop::DesktopBackend::Start(engine, options);
        if (!backend) platform::Log::Write("no window could be opened, running headless");
    }
#else
    if (!headless) platform::Log::Write("desktop backend not available in this build, running headless");
#endif

    // The screenshot goes where the command line says (relative to the
    // working folder), not into the data folder.
    std::error_code ec;
    const std::string shotPath =
        screenshot.empty() ? std::string() : std::filesystem::absolute(screenshot, ec).string();
    bool shotTaken = screenshot.empty();
    auto requestShot = [&] {
        if (shotTaken) return;
        shotTaken = true;
#ifdef ZALVORA_HAS_DESKTOP
        if (backend) {
            platform::ScreenCapture::CaptureScreenshot(shotPath);
            return;
        }
#endif
        platform::Log::Write("no screenshot without a window: " + shotPath);
    };

    engine.LoadScene(content::kSplashScene);
    FramePacer pacer;
    for (long n = 0; frames < 0 || n < frames; ++n) {
        const double dt = pacer.Wait(engine.targetFrameRate());
#ifdef ZALVORA_HAS_DESKTOP
        if (backend) backend->PumpEvents(engine);
#endif
        if (frames >= 0 && n == frames - 1) requestShot();
        engine.Frame(dt);
        if (engine.quitRequested()) break;
    }
    if (!shotTaken) {
        // Ended by a quit: one more frame, with no time passing, to picture.
        requestShot();
        engine.Frame(0);
    }
    return EXIT_SUCCESS;
}
